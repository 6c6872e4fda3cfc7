// The in-memory copy of Profile.dat and the only way the editors reach it.
//
// The file is read whole at start-up and written whole on save; the editors
// change single fields through the byte and word accessors, with offsets
// from profile/field_map.h.
#pragma once

constexpr int ProfileImageSize = 1540;

extern unsigned char ProfileImage[ProfileImageSize];

// Reads Profile.dat (any letter case) from the working directory into the
// image, zero-filling what a short file leaves, and sets profileLoaded.
void loadProfile();

// Replaces Profile.dat with the image: a temporary file beside it, fully
// written and synced, renamed over it. Before the first save of a run the
// file as it was is kept as Profile.dat.bak. A read-only Profile.dat is not
// touched. Returns false, after telling the player why in a message box,
// when the file on disk was left as it was.
bool saveProfile();

int readProfileByte(int offset);
void writeProfileByte(int offset, int value);
int readProfileWord(int lowOffset, int highOffset);
void writeProfileWord(int lowOffset, int highOffset, int value);
