// The in-memory copy of Profile.dat and the only way the editors reach it.
//
// The save's first 1540 bytes are read at start-up and written back on save;
// the editors change single fields through the byte and word accessors, with
// offsets from profile/field_map.h.
#pragma once

#include <climits>

// The save, in the game folder; any letter case is accepted.
constexpr char ProfileName[] = "Profile.dat";

constexpr int ProfileImageSize = 1540;

extern unsigned char ProfileImage[ProfileImageSize];

// Reads the first 1540 bytes of Profile.dat (any letter case) from the
// working directory into the image, zero-filling what a short file leaves.
// Only a regular file (or a link to one) counts. Removes the temporary files
// an editor killed during a save left beside it. True when it was loaded.
bool loadProfile();

// Makes loadProfile read `path` (any name, anywhere) instead of the working
// folder's Profile.dat. The backup and temporary files go beside it.
void chooseProfileFile(const char* path);

// The path of the save: absolute once it was found.
const char* profilePath();

// Why a Profile.dat that exists, or a chosen save, could not be loaded
// ("Permission denied"), or null when it was loaded or is simply not there.
const char* unreadableProfileReason();

// True while the image holds confirmed edits the file on disk does not.
bool profileHasUnsavedEdits();

// What a save has to tell the player, for the caller to show: a caption
// and its text, or no caption when there is nothing to tell.
struct ProfileNotice {
    const char* caption = nullptr;
    char text[3 * PATH_MAX + 256];
};

enum class SaveResult {
    Saved,          // the notice may still tell of a backup or a game save
    NotSaved,       // the notice says why
    ChangedOnDisk,  // nothing saved: the notice asks whether to overwrite
};

// Writes the image over the first 1540 bytes of Profile.dat and keeps every
// byte after them as the file holds it (profile/file_writer.h says how); a
// shorter file grows to 1540 bytes. A Profile.dat the user may not write is
// never touched. One that changed on disk since this editor last read or
// wrote it is overwritten only with `overwriteChanged`, once the player said
// so. Before the first save of a run, before overwriting a changed file, and
// whenever the file changed while the save was being written, the file as
// it is on disk is kept whole as Profile.dat.bak; a backup that cannot be
// made is told once and does not stop the save.
SaveResult saveProfile(bool overwriteChanged, ProfileNotice& notice);

int readProfileByte(int offset);
void writeProfileByte(int offset, int value);
int readProfileWord(int lowOffset, int highOffset);
void writeProfileWord(int lowOffset, int highOffset, int value);
