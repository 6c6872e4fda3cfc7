// Asking the player for the game folder with the desktop's own folder
// chooser: the desktop portal's where one answers, else zenity's, else
// kdialog's.
#pragma once

#include "app/desktop_portal.h"

#include <cstddef>

// The title of the chooser's window.
constexpr char FolderChooserTitle[] = "Vellomar: Choose the Cave Story Folder";

// The folder a chooser opens in: the remembered game folder while it is
// there, else the home folder; empty when there is neither. A chooser's own
// default is its list of recent files, where no folder is.
void chooserStartFolder(char* folder, std::size_t capacity);

// Shows a chooser and waits for the player. FolderChosen fills `folder` with
// the chosen folder's absolute path; with NoChooserShown, `reason` says why
// none could be shown.
ChooserAnswer askForGameFolder(char* folder, std::size_t capacity, const char*& reason);
