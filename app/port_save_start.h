// Starting on a save that a Linux port of the game keeps outside the game
// folder (profile/port_saves.h says where): found when no save is given and
// the game folder has none of its own, chosen by the player when there are
// several, and remembered with the game folder.
#pragma once

#include "app/command_line.h"

// Before the load, in the game folder: makes the save to load the one
// remembered with this folder, or the one port save found. Several wait
// for the player's choice.
void findPortSaveForGameFolder(const LaunchOptions& options);

// Whether the current game folder, holding no save of its own, has a port
// save to open: the one remembered with it, or any found.
bool portSaveFoundForGameFolder();

// Once the window is there: when several saves were found, the player
// chooses one in the window with the keys, and it is loaded. False when the
// player left without choosing (Escape), after saying so.
bool letPlayerChoosePortSave();

// Remembers the port save opened, with the game folder; called once the
// game loaded.
void rememberPortSave();

// --list-saves: every port save found for GAME_DIR, or the current folder,
// one a line: its path, when it was saved, its health and which port keeps
// it, separated by tabs. Returns the exit status.
int listPortSaves(const LaunchOptions& options);
