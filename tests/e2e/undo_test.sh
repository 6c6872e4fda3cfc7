#!/usr/bin/env bash
# Undo and redo through real key events: a confirmed slip taken back with
# Ctrl+Z before a save, and the title telling whether the file holds what
# the editor shows.
source "$(dirname "$0")/common.sh"
start_virtual_display

title_is() { [ "$(xdotool getwindowname "$EDITOR_WINDOW" 2>/dev/null)" = "$1" ]; }

echo "== a wrong weapon type confirmed, Ctrl+Z, Ctrl+S: only the health edit is saved"
dir=$(new_game_dir wrong-type)
cp "$dir/Profile.dat" "$SCRATCH/wrong-type.dat"
start_editor "$dir"
# Health 30 of 60 (bytes 28 and 32), then weapon slot 1's type 5 becomes 6
# (byte 76) and the menu is closed again.
press "${EDIT_HEALTH[@]}" Down Right Return Return Right Return Down Down Return
check "two edits confirmed: a star" wait_until 3 title_is "*Vellomar"
press ctrl+z ctrl+s
check "the health edit is saved" health_saved "$dir/Profile.dat"
check "weapon slot 1 holds its old type 5" byte_is "$dir/Profile.dat" 76 5
check "only the health bytes changed" only_bytes_differ "$SCRATCH/wrong-type.dat" "$dir/Profile.dat" 28 32
check "saved: the title has no star" wait_until 3 title_is "Vellomar"
# Ctrl+Z again takes back the health edit, which the file now holds.
press ctrl+z
check "the health edit undone after the save: a star again" wait_until 3 title_is "*Vellomar"
press ctrl+s
check "saved again: the file is back as loaded" same_file "$SCRATCH/wrong-type.dat" "$dir/Profile.dat"
check "the backup holds the file as it was before the first save" \
    same_file "$SCRATCH/wrong-type.dat" "$dir/Profile.dat.bak"
stop_editor

echo "== undo to the loaded state, redo with Ctrl+Shift+Z and Ctrl+Y under Caps Lock and Num Lock"
real_keys() {
    xdotool key --delay "$KEY_DELAY_MS" "$@" 2>/dev/null
    sleep 0.2
}
dir=$(new_game_dir locks)
cp "$dir/Profile.dat" "$SCRATCH/locks.dat"
start_editor "$dir"
xdotool windowfocus --sync "$EDITOR_WINDOW"
real_keys Caps_Lock Num_Lock
lock_is_on() { xset q | grep -q "$1: *on"; }
check "Caps Lock is on" lock_is_on "Caps Lock"
check "Num Lock is on" lock_is_on "Num Lock"
real_keys "${EDIT_ITEM[@]}"
check "the item edit: a star" wait_until 3 title_is "*Vellomar"
real_keys ctrl+z
check "undone to the loaded state: no star" wait_until 3 title_is "Vellomar"
real_keys ctrl+shift+z
check "Ctrl+Shift+Z redoes it: a star" wait_until 3 title_is "*Vellomar"
real_keys ctrl+z ctrl+y ctrl+s
check "Ctrl+Y redid it and Ctrl+S saved it" item_saved "$dir/Profile.dat"
check "only the item byte changed" only_bytes_differ "$SCRATCH/locks.dat" "$dir/Profile.dat" 240
# A chooser open: Ctrl+Z closes it and undoes nothing.
real_keys Return Right ctrl+z ctrl+s
check "Ctrl+Z in an open chooser only closes it" only_bytes_differ "$SCRATCH/locks.dat" "$dir/Profile.dat" 240
real_keys Caps_Lock Num_Lock
stop_editor

finish
