// The in-memory copy of Profile.dat and the only way the editors reach it.
//
// The file is read whole at start-up and written whole on save; the editors
// change single fields through the byte and word accessors, with offsets
// from profile/field_map.h.
#pragma once

constexpr int ProfileImageSize = 1540;

extern unsigned char ProfileImage[ProfileImageSize];

// Reads Profile.dat (any letter case) from the working directory into the
// image, zero-filling what a short file leaves, and sets profileLoaded. Only
// a regular file (or a link to one) counts. Removes the temporary files an
// editor killed during a save left beside it.
void loadProfile();

// Writes the image as the whole of Profile.dat (profile/file_writer.h says
// how). A Profile.dat the user may not write is never touched. One that
// changed on disk since this editor last read or wrote it is overwritten
// only when the player says so. Before the first save of a run, and before
// overwriting a changed file, the file as it is on disk is kept as
// Profile.dat.bak; a backup that cannot be made is reported once and does
// not stop the save. Returns false, after telling the player why, when
// nothing was saved.
bool saveProfile();

int readProfileByte(int offset);
void writeProfileByte(int offset, int value);
int readProfileWord(int lowOffset, int highOffset);
void writeProfileWord(int lowOffset, int highOffset, int value);
