// Finding the game's files when their letter case differs.
//
// The game runs on Linux through a Windows compatibility layer, where
// "Profile.dat", "profile.dat" and "PROFILE.DAT" are the same file. The
// editor asks for the names the game uses and accepts any spelling.
#pragma once

#include <cstddef>

// Writes into `found` (of `capacity` bytes) the path of the entry that
// matches `relativePath` ("data/armsitem.tsc"), each component compared
// without regard to ASCII letter case when the exact name does not exist.
// Returns false when nothing matches; `found` then holds `relativePath`.
bool findCaseInsensitive(const char* relativePath, char* found, std::size_t capacity);

// `path`, relative to the working folder or absolute, as an absolute path
// for messages ("" stands for the working folder itself).
void absolutePath(const char* path, char* absolute, std::size_t capacity);
