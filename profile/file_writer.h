// Writing a whole file so that neither a failure nor a kill leaves it half
// written: the new content goes to a temporary file beside it, is synced, and
// is renamed over it. Where that cannot be done, because the folder refuses
// new files or because the file has other names (hard links) that must see
// the new content too, the file is written in place.
#pragma once

#include <sys/stat.h>

#include <cstddef>

// What goes into the file: `size` bytes at `bytes`, or, when `fd` is not -1,
// everything that file holds.
struct FileContent {
    const unsigned char* bytes;
    std::size_t size;
    int fd;
};

// Writes `content` as the whole of `target`, whose stat is `existing`, or
// null when it does not exist yet (it is then made with `modeIfNew`). The new
// file keeps the permission bits, the extended attributes (ACLs among them)
// and, where the system allows, the owner of the old one. Returns false
// with errno set when the write failed; the target then holds its old
// content.
bool writeWholeFile(const char* target, const struct stat* existing, mode_t modeIfNew, const FileContent& content);

// Removes the temporary files of `target` that an editor killed in the middle
// of a write (or a power cut) left behind: hidden files named
// ".vellomar-<name>.XXXXXX" beside it that no running editor holds. Nothing
// else is ever removed.
void removeStaleTemporaryFiles(const char* target);

// For signal handlers, both async-signal-safe: whether a write is under way,
// and removing its temporary file when the editor must end at once.
bool writeInProgress();
void removeTemporaryFileOfWriteInProgress();
