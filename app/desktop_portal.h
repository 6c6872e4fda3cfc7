// The desktop's own folder chooser, through the XDG desktop portal on the
// session bus. This is the only file pair that knows D-Bus. It talks only to
// the bus named in DBUS_SESSION_BUS_ADDRESS: with none it shows nothing, so
// that no bus is ever started for the editor (libdbus would launch one).
#pragma once

#include <cstddef>

// With no session bus address in the environment, libdbus (SDL's when its
// sound starts, GLib's in zenity) launches a bus daemon for the X display:
// the editor stalls for seconds, and the daemon outlives it, as root under
// sudo. Names an address that fails at once instead, for the whole process
// and the chooser programs it starts, which lose nothing a missing bus does
// not take anyway. Called first, while the editor has one thread.
void keepSessionBusUnlaunched();

enum ChooserAnswer {
    FolderChosen,
    ChoiceCancelled,  // the player closed the chooser without choosing
    NoChooserShown,   // no chooser of this kind could be shown
};

// Asks for a folder with org.freedesktop.portal.FileChooser.OpenFile and
// waits for the player's answer, `folder` receiving the chosen folder's path.
// The chooser opens in `startFolder` (none when empty).
ChooserAnswer askPortalForFolder(const char* title, const char* startFolder, char* folder, std::size_t capacity);

// The OpenFile call that asks for a folder: no parent window, the title, and
// the options handle_token, directory, modal and, unless `startFolder` is
// empty, current_folder (its bytes with a closing zero byte, as the portal
// takes paths). Null when it cannot be built.
struct DBusMessage;
DBusMessage* openFolderCall(const char* title, const char* token, const char* startFolder);

// The local path of a "file://" URI (host empty or "localhost"), its %XX
// escapes decoded. False for any other URI, or one that decodes to a zero
// byte or does not fit.
bool pathFromFileUri(const char* uri, char* path, std::size_t capacity);
