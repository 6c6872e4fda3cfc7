#!/usr/bin/env bash
# Saves that keep every byte of the player's file, on every file system and
# with every keyboard: files longer and shorter than 1540 bytes on each save
# route, lock keys, a FAT file system, the game saving during a save, a save
# made by root, an unreadable save, and the window title that tells whether
# the file holds the edits.
source "$(dirname "$0")/common.sh"
start_virtual_display
use_another_player
cp "$MAKE_GAME_DIR" "$PLAYER_BIN/make_game_dir"
stop_editor() {
    kill "$EDITOR_PID" 2>/dev/null
    wait "$EDITOR_PID" 2>/dev/null
}

source "$(dirname "$0")/whole_save_cases.sh"

echo "== every byte kept: sizes and save routes"
# ROUTE renamed: the folder is the player's; in-place: a second name (hard
# link); locked-folder: the folder refuses new files, the file is writable.
for route in renamed in-place locked-folder; do
    for size in 131104 1541 2097152 100; do
        name="$route-$size"
        dir=$(new_game_dir "$name")
        make_save "$dir/Profile.dat" "$size"
        cp "$dir/Profile.dat" "$SCRATCH/$name.before"
        expected_after_health_edit "$dir/Profile.dat" "$SCRATCH/$name.expected"
        chmod 666 "$dir/Profile.dat"
        chmod 777 "$dir"
        [ "$route" = in-place ] && ln "$dir/Profile.dat" "$dir/slot1.dat"
        [ "$route" = locked-folder ] && chmod 755 "$dir"
        RUN_AS=$AS_PLAYER EDITOR_LOG="$SCRATCH/$name" start_editor "$dir" "$PLAYER_BIN/vellomar"
        press "${EDIT_HEALTH[@]}" ctrl+s
        [ "$route" = locked-folder ] && dismiss_message_box "No Backup Kept" >/dev/null
        press "${LEAVE_FROM_HEALTH[@]}"
        wait_for_exit 10
        check "$name: ends with 0" status_is 0
        check "$name: only the edited bytes differ and the length is kept" \
            same_file "$SCRATCH/$name.expected" "$dir/Profile.dat"
        [ "$route" = in-place ] && check "$name: the second name sees the save" \
            same_file "$SCRATCH/$name.expected" "$dir/slot1.dat"
        [ "$route" = locked-folder ] || check "$name: the backup is the whole file as it was" \
            same_file "$SCRATCH/$name.before" "$dir/Profile.dat.bak"
        check "$name: no temporary file" no_temporary_files "$dir"
        chmod 755 "$dir"
    done
done

echo "== lock keys with real key events"
# Real key events (XTest) to the focused window: synthetic events to a
# window carry no lock state.
real_keys() {
    xdotool key --delay "$KEY_DELAY_MS" "$@" 2>/dev/null
    sleep 0.2
}
lock_is_on() { xset q | grep -q "$1: *on"; }
for lock in Num_Lock Caps_Lock; do
    name=$(echo "$lock" | tr -d _ | tr 'A-Z' 'a-z')
    dir=$(new_game_dir "$name")
    cp "$dir/Profile.dat" "$SCRATCH/$name.loaded"
    start_editor "$dir"
    xdotool windowfocus --sync "$EDITOR_WINDOW"
    real_keys "$lock"
    check "$name: the lock is on" lock_is_on "${lock/_/ }"
    # Ctrl+Enter does nothing: Down then leaves the weapon row for the items,
    # where the chooser puts type 2 into item slot 0 (byte 216). Had Ctrl+Enter
    # opened the weapon menu, these keys would edit the weapon instead.
    real_keys ctrl+Return Down Return Right Return
    real_keys ctrl+s
    check "$name: Ctrl+S saves" byte_is "$dir/Profile.dat" 216 2
    check "$name: Ctrl+Enter did nothing, Enter worked" only_bytes_differ "$SCRATCH/$name.loaded" "$dir/Profile.dat" 216
    real_keys alt+Return
    check "$name: Alt+Enter switches the screen" wait_until 3 stderr_has "$dir" "failed to change screen settings"
    real_keys "$lock"
    check "$name: the lock is off again" bash -c "! xset q | grep -q '${lock/_/ }: *on'"
    stop_editor
done

echo "== digits typed with Ctrl held, as real key events"
# X delivers Ctrl+2 to Ctrl+8 as control characters (Ctrl+3 as Escape);
# they must type their digits, with or without a lock or Alt, while the
# Escape key itself still cancels.
for lock in none Num_Lock; do
    dir=$(new_game_dir "ctrl-digits-$lock")
    cp "$dir/Profile.dat" "$SCRATCH/ctrl-digits.loaded"
    start_editor "$dir"
    xdotool windowfocus --sync "$EDITOR_WINDOW"
    [ "$lock" = none ] || real_keys "$lock"
    # Health form: current 328, maximum 4567, then OK; then a form opened
    # and left with Ctrl+Escape, which must write nothing.
    real_keys Up Return ctrl+3 ctrl+2 ctrl+8 Return ctrl+alt+4 ctrl+5 ctrl+6 ctrl+7 Return Return
    real_keys Return ctrl+9 ctrl+Escape ctrl+s
    check "$lock: Ctrl+digits typed current health 328" byte_is "$dir/Profile.dat" 32 72
    check "$lock: ... high byte" byte_is "$dir/Profile.dat" 33 1
    check "$lock: Ctrl+Alt+4 and Ctrl+digits typed maximum 4567" byte_is "$dir/Profile.dat" 28 215
    check "$lock: ... high byte" byte_is "$dir/Profile.dat" 29 17
    check "$lock: only the health words changed, Ctrl+Escape wrote nothing" \
        only_bytes_differ "$SCRATCH/ctrl-digits.loaded" "$dir/Profile.dat" 28 29 32 33
    [ "$lock" = none ] || real_keys "$lock"
    stop_editor
done

echo "== a FAT file system, mounted by the player"
fuse_mode=""
if [ "$(id -u)" -eq 0 ] && [ -e /dev/fuse ]; then
    # Debian lets every user open /dev/fuse; a sandbox may not.
    fuse_mode=$(stat -c %a /dev/fuse)
    chmod 666 /dev/fuse
    at_exit 'chmod "$fuse_mode" /dev/fuse'
fi
fat_case fusefat "$AS_PLAYER fusefat -o rw+ \"\$image\" \"\$mnt\"" "$AS_PLAYER fusermount -u \"\$mnt\""
# The kernel's own vfat: vfat_test.sh.

echo "== the game saves while the editor saves"
# Byte 8 is the game's save counter; byte 1600 lies in another save slot.
game_saves() {
    printf "\\x$1" | dd of="$2" bs=1 seek=8 conv=notrunc status=none
    printf "\\x$1" | dd of="$2" bs=1 seek=1600 conv=notrunc status=none
}
dir=$(new_game_dir save-game-save)
make_save "$dir/Profile.dat" 3000
start_editor "$dir"
press "${EDIT_HEALTH[@]}" ctrl+s
game_saves 2a "$dir/Profile.dat"
cp "$dir/Profile.dat" "$SCRATCH/game.first"
press ctrl+s
check "after a save of its own and a game save, the editor asks" dismiss_message_box "Profile.dat Changed" Return
sleep 0.5
check "Overwrite: the game's newer file is the backup" same_file "$SCRATCH/game.first" "$dir/Profile.dat.bak"
check "Overwrite: Profile.dat holds the edit" health_saved "$dir/Profile.dat"
stop_editor

# The game saves again between the Overwrite answer and the rename: every
# fsync of the editor takes 3 seconds here.
dir=$(new_game_dir save-during-save)
make_save "$dir/Profile.dat" 3000
chmod 777 "$dir"
chmod 666 "$dir/Profile.dat"
EDITOR_ENV="SDL_AUDIODRIVER=dummy LD_PRELOAD=$PLAYER_BIN/$(basename "$SLOW_FSYNC") VELLOMAR_SLOW_FSYNC_SECONDS=3 ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0" \
    RUN_AS=$AS_PLAYER EDITOR_LOG="$SCRATCH/save-during-save" start_editor "$dir" "$PLAYER_BIN/vellomar"
press "${EDIT_HEALTH[@]}"
game_saves 2b "$dir/Profile.dat"
press ctrl+s
check "the editor asks" dismiss_message_box "Profile.dat Changed" Return
save_temporary() { [ -n "$(find "$dir" -maxdepth 1 -name '.vellomar-Profile.dat.??????')" ]; }
check "the save's own temporary file appears" wait_until 15 save_temporary
game_saves 2c "$dir/Profile.dat"
cp "$dir/Profile.dat" "$SCRATCH/game.during"
no_save_temporary() { ! save_temporary; }
wait_until 20 no_save_temporary
check "the player is told where the game's save went" dismiss_message_box "Game Save Kept"
check "the game's save made during the save is the backup" same_file "$SCRATCH/game.during" "$dir/Profile.dat.bak"
check "Profile.dat holds the edit" health_saved "$dir/Profile.dat"
check "no temporary file" no_temporary_files "$dir"
stop_editor

echo "== run as root on a player's save"
if [ "$(id -u)" -eq 0 ]; then
    dir=$(new_game_dir sudo)
    chown 65534:65534 "$dir/Profile.dat"
    chmod 600 "$dir/Profile.dat"
    start_editor "$dir"
    press "${EDIT_HEALTH[@]}" ctrl+s "${LEAVE_FROM_HEALTH[@]}"
    wait_for_exit 10
    check "sudo: the save is saved" health_saved "$dir/Profile.dat"
    for file in Profile.dat Profile.dat.bak; do
        check "sudo: $file stays the player's, mode 600" [ "$(stat -c '%u:%g %a' "$dir/$file")" = "65534:65534 600" ]
    done
else
    skip_case "a save made by root needs root"
fi

echo "== a save that is there but cannot be read"
dir=$(new_game_dir unreadable)
chmod 600 "$dir/Profile.dat"
[ -n "$AS_PLAYER" ] || chmod 000 "$dir/Profile.dat"
RUN_AS=$AS_PLAYER PROGRAM="$PLAYER_BIN/vellomar" expect_refusal "unreadable" "Profile.dat Not Found" "$dir"
check "unreadable: the reason is given" stderr_has "$dir" "Permission denied"
check "unreadable: and where the save is" stderr_has "$dir" "$dir/Profile.dat"

echo "== a save kept apart from the game: --profile"
game=$(new_game_dir ported-game)
rm "$game/Profile.dat"  # the port keeps its saves in the player's data folder
saves="$SCRATCH/home/.local/share/port"
mkdir -p "$saves"
make_save "$saves/slot2.dat" 3000
expected_after_health_edit "$saves/slot2.dat" "$SCRATCH/ported.expected"
cp "$saves/slot2.dat" "$SCRATCH/ported.before"
game_before=$(cd "$game" && find . -printf '%p %y %m %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort)
# Started in the scratch folder, with a relative FILE and the game folder.
EDITOR_LOG="$SCRATCH/ported" start_editor "$SCRATCH" "$VELLOMAR" --profile home/.local/share/port/slot2.dat "$game"
press "${EDIT_HEALTH[@]}" ctrl+s
check "--profile: FILE holds the edit, every other byte kept" same_file "$SCRATCH/ported.expected" "$saves/slot2.dat"
check "--profile: the backup is FILE.bak beside it" same_file "$SCRATCH/ported.before" "$saves/slot2.dat.bak"
echo 'the game saved' >>"$saves/slot2.dat"
press ctrl+s
check "--profile: the changed file is named in the question" dismiss_message_box "Profile.dat Changed" Escape
check "--profile: ... by its own name" grep -q "slot2.dat changed on disk" "$SCRATCH/ported.err"
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "--profile: ends with 0" status_is 0
check "--profile: the game folder is byte for byte unchanged, with no new files" \
    [ "$game_before" = "$(cd "$game" && find . -printf '%p %y %m %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort)" ]
check "--profile: no temporary file beside FILE" no_temporary_files "$saves"
EDITOR_LOG="$SCRATCH/ported-missing" launch_editor "$SCRATCH" "$VELLOMAR" --profile "$saves/slot9.dat" "$game"
check "--profile: a FILE that is not there is reported" dismiss_message_box "Profile.dat Not Found"
wait_for_exit 10
check "--profile: ... naming it" grep -q "$saves/slot9.dat" "$SCRATCH/ported-missing.err"

echo "== wrong options are usage errors"
# usage_error NAME ARGUMENTS...: the editor refuses them with status 2.
usage_error() {
    local name=$1
    shift
    EDITOR_LOG="$SCRATCH/usage" launch_editor "$SCRATCH" "$VELLOMAR" "$@"
    wait_for_exit 10
    check "vellomar $name: status 2" status_is 2
    check "vellomar $name: the usage on stderr" grep -q "Usage: vellomar" "$SCRATCH/usage.err"
}
usage_error "--profile" --profile
usage_error "--profile ''" --profile ""
usage_error "--scale" --scale
for scale in 0 9 x 2x -1; do usage_error "--scale $scale" --scale "$scale"; done

echo "== the window title"
dir=$(new_game_dir title)
start_editor "$dir"
title_is() { [ "$(xdotool getwindowname "$EDITOR_WINDOW")" = "$1" ]; }
check "at start: Vellomar" title_is Vellomar
press Up Return
check "a form open, nothing confirmed: Vellomar" title_is Vellomar
press 3 0 Return 6 0 Return Return
check "after a confirmed edit: *Vellomar" title_is "*Vellomar"
press ctrl+s
check "after the save: Vellomar" title_is Vellomar
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10

finish
