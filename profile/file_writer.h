// Writing a file so that neither a failure nor a kill leaves it half
// written: the new content goes to a temporary file beside it, is synced, and
// takes the file's name. Where that cannot be done, because the folder
// refuses new files or because the file has other names (hard links) that must
// see the new content too, the file is written in place, where the caller
// allows it.
//
// Every step goes through the folder as it was opened when the file was
// loaded, and none follows a symbolic link at the file's name: a folder
// renamed or replaced by a link since, or a link planted at the name by
// another user, leads no write anywhere else.
#pragma once

#include <sys/stat.h>

#include <cstddef>

// What goes into the file: `headSize` bytes at `head` from its first byte,
// then, when `tailFd` is not -1, everything that file holds from offset
// `headSize` on (its holes stay holes). A tail read from the target itself is
// what the target keeps: written in place, only the head is written and the
// file keeps its length.
struct FileContent {
    const unsigned char* head;
    std::size_t headSize;
    int tailFd;
};

// Whose place the new file takes: it gets the owner and group (where the
// system lets this user give them) and the permission bits of `owner`, and
// the extended attributes (ACLs among them) of the open file `attributesFd`
// (-1 for none). With no `owner`, a new file is made readable by all and
// writable by its maker.
struct FileLikeness {
    const struct stat* owner;
    int attributesFd;
};

// Whether the new content may go into the file now at the name.
enum class InPlace {
    Never,          // only a new file, which replaces the name
    WhenNoNewFile,  // a new file, or the file itself where the folder refuses new files
    First,          // the file itself: its other names must see the new content
};

// The file to write: the name `name` in the open folder `folderFd`, what
// the name holds now as lstat saw it (null when nothing), and whether that
// may be written into. A file written in place must still be that file:
// where another has taken the name meanwhile, the write fails with ESTALE.
struct WriteTarget {
    int folderFd;
    const char* name;
    const struct stat* existing;
    InPlace inPlace;
};

// Calls made while a write is under way; any may be null.
struct WriteHooks {
    // Immediately before the new content replaces the old: the last moment to
    // look at the target as it was.
    void (*beforeReplace)();
    // The new content is complete and synced; `fd` reads it from its start.
    void (*written)(int fd);
    // The new file has taken the name; `replacedFd` reads the regular file
    // that held the name until that moment (not called where there was none).
    void (*replaced)(int replacedFd);
};

// Writes `content` as the target. On a file system that keeps no owners,
// modes or extended attributes the file is written without them. Returns
// false with errno set when the write failed; the target then holds its old
// content.
bool writeWholeFile(const WriteTarget& target, const FileLikeness& like, const FileContent& content,
                    const WriteHooks& hooks);

// Removes the temporary files of `name` in `folderFd` that an editor killed
// in the middle of a write (or a power cut) left behind: hidden files named
// ".vellomar-<name>.XXXXXX" beside it that no running editor holds. Nothing
// else is ever removed.
void removeStaleTemporaryFiles(int folderFd, const char* name);

// For signal handlers, both async-signal-safe: whether a write is under way,
// and removing its temporary files when the editor must end at once.
bool writeInProgress();
void removeTemporaryFileOfWriteInProgress();
