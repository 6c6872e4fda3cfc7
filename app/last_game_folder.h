// The game folder that last loaded, remembered so that the next start given
// no game folder opens it at once: $XDG_STATE_HOME/vellomar/last-game-folder,
// with $XDG_STATE_HOME ~/.local/state when it is not set to an absolute path.
// The file holds the folder's absolute path and a line break.
#pragma once

#include <cstddef>

// Fills `folder` with the remembered folder and returns true; false when none
// is remembered (no file, a link or anything but a regular file in its place,
// no absolute path in it).
bool readLastGameFolder(char* folder, std::size_t capacity);

// Remembers `folder`, an absolute path, replacing the file whole so that a
// reader never sees half of it. Writes only into folders the editor's own
// user owns, never through a link: root whose HOME is another user's (sudo,
// su) leaves nothing there. Returns false, with errno set, when nothing was
// written.
bool writeLastGameFolder(const char* folder);

// The file the folder is remembered in, for telling the player; false when
// no state home can be named.
bool lastGameFolderFile(char* path, std::size_t capacity);

// A save kept outside the game folder (a port's) that was opened with it,
// remembered beside it in $XDG_STATE_HOME/vellomar/last-save: the game
// folder's absolute path and the save's, a line each.
//
// Fills `save` and returns true when the save remembered goes with
// `gameFolder`. Only a file this user wrote, in a folder of theirs, and no
// link, is believed: root given another user's HOME opens nothing for
// writing from what that user left there.
bool readLastSave(const char* gameFolder, char* save, std::size_t capacity);

// Remembers `save` with `gameFolder`, both absolute, as writeLastGameFolder
// writes; false, errno set, when nothing was written.
bool writeLastSave(const char* gameFolder, const char* save);
