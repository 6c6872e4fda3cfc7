// Writing a file so that neither a failure nor a kill leaves it half
// written: the new content goes to a temporary file beside it, is synced, and
// is renamed over it. Where that cannot be done, because the folder refuses
// new files or because the file has other names (hard links) that must see
// the new content too, the file is written in place.
#pragma once

#include <sys/stat.h>

#include <cstddef>

// What goes into the file: `headSize` bytes at `head` from its first byte,
// then, when `tailFd` is not -1, everything that file holds from offset
// `headSize` on. A tail read from the target itself is what the target keeps:
// written in place, only the head is written and the file keeps its length.
struct FileContent {
    const unsigned char* head;
    std::size_t headSize;
    int tailFd;
};

// Whose place the new file takes: it gets the owner and group (where the
// system lets this user give them), the permission bits of `owner`, and the
// extended attributes (ACLs among them) of the file at `attributesOf`. With no
// `owner`, a new file is made readable by all and writable by its maker.
struct FileLikeness {
    const struct stat* owner;
    const char* attributesOf;
};

// Calls made while a write is under way; either may be null.
struct WriteHooks {
    // Immediately before the new content replaces the old: the last moment to
    // look at the target as it was.
    void (*beforeReplace)();
    // The new content is complete and synced; `fd` reads it from its start.
    void (*written)(int fd);
};

// Writes `content` as `target`, whose stat is `existing`, or null when it
// does not exist yet. On a file system that keeps no owners, modes or
// extended attributes the file is written without them. Returns false with
// errno set when the write failed; the target then holds its old content.
bool writeWholeFile(const char* target, const struct stat* existing, const FileLikeness& like,
                    const FileContent& content, const WriteHooks& hooks);

// Removes the temporary files of `target` that an editor killed in the middle
// of a write (or a power cut) left behind: hidden files named
// ".vellomar-<name>.XXXXXX" beside it that no running editor holds. Nothing
// else is ever removed.
void removeStaleTemporaryFiles(const char* target);

// For signal handlers, both async-signal-safe: whether a write is under way,
// and removing its temporary files when the editor must end at once.
bool writeInProgress();
void removeTemporaryFileOfWriteInProgress();
