#!/usr/bin/env bash
# Everyday situations that must not lose an edit or a newer save: the game
# saving while the editor is open, two editors on one folder, a covered or
# off-screen window, Escape in every form, no sound output, and the command
# line.
source "$(dirname "$0")/common.sh"
start_virtual_display


# The game saves: its counter (byte 8) and the last four bytes change.
game_saves() {
    printf '\x2a' | dd of="$1" bs=1 seek=8 conv=notrunc status=none
    printf '\x01\x02\x03\x04' | dd of="$1" bs=1 seek=1536 conv=notrunc status=none
}

# answer_box CAPTION KEY: Return picks Overwrite, Escape Cancel.
answer_box() {
    dismiss_message_box "$1" "$2" || return 1
    sleep 0.3
}
running() { kill -0 "$EDITOR_PID" 2>/dev/null; }

echo "== the game saves while the editor is open; Ctrl+S, then Overwrite"
dir=$(new_game_dir overwrite)
cp "$dir/Profile.dat" "$SCRATCH/overwrite.loaded"
start_editor "$dir"
press "${EDIT_HEALTH[@]}"
game_saves "$dir/Profile.dat"
cp "$dir/Profile.dat" "$SCRATCH/overwrite.game"
press ctrl+s
check "the box asks before overwriting" answer_box "Profile.dat Changed" Return
check "Overwrite: the game's newer file is the backup" same_file "$SCRATCH/overwrite.game" "$dir/Profile.dat.bak"
check "Overwrite: Profile.dat holds the edit" health_saved "$dir/Profile.dat"
check "Overwrite: ... over the file as the editor loaded it" \
    only_bytes_differ "$SCRATCH/overwrite.loaded" "$dir/Profile.dat" 28 32
inode=$(stat -c %i "$dir/Profile.dat")
press ctrl+s
# Had the save asked, it would wait for the answer and the file would stay.
check "a later save of the editor's own file is made" wait_until 10 [ "$(stat -c %i "$dir/Profile.dat")" != "$inode" ]
check "... and asks nothing" [ -z "$(find_message_box "Profile.dat Changed")" ]
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "ends with 0" status_is 0

echo "== the game saves; Ctrl+S, then Cancel; then Save in the quit prompt, Cancel"
dir=$(new_game_dir cancel)
start_editor "$dir"
press "${EDIT_HEALTH[@]}"
game_saves "$dir/Profile.dat"
cp "$dir/Profile.dat" "$SCRATCH/cancel.game"
press ctrl+s
check "the box asks" answer_box "Profile.dat Changed" Escape
check "Cancel: the game's file is untouched" same_file "$SCRATCH/cancel.game" "$dir/Profile.dat"
check "Cancel: no backup was made" [ ! -e "$dir/Profile.dat.bak" ]
check "Cancel: the editor goes on" running
press "${SAVE_FROM_HEALTH[@]}"
check "Save in the quit prompt asks too" answer_box "Profile.dat Changed" Escape
check "Cancel there keeps the editor running" running
check "... and the file untouched" same_file "$SCRATCH/cancel.game" "$dir/Profile.dat"
press Right Return
wait_for_exit 10
check "the prompt stayed open: Right, Enter is Don't Save and ends with 0" status_is 0
check "the game's file is still untouched" same_file "$SCRATCH/cancel.game" "$dir/Profile.dat"

echo "== two editors on one folder"
dir=$(new_game_dir two)
start_editor "$dir"
first_pid=$EDITOR_PID first_window=$EDITOR_WINDOW
EDITOR_LOG="$SCRATCH/second" start_editor "$dir"
second_pid=$EDITOR_PID second_window=$EDITOR_WINDOW
EDITOR_PID=$first_pid EDITOR_WINDOW=$first_window
press "${EDIT_HEALTH[@]}" ctrl+s
check "the first editor saves its health change" health_saved "$dir/Profile.dat"
cp "$dir/Profile.dat" "$SCRATCH/two.first"
EDITOR_PID=$second_pid EDITOR_WINDOW=$second_window
press "${EDIT_ITEM[@]}" ctrl+s
check "the second is asked before it overwrites the first one's save" answer_box "Profile.dat Changed" Escape
check "Cancel keeps the first one's save" same_file "$SCRATCH/two.first" "$dir/Profile.dat"
press ctrl+s
check "asked again" answer_box "Profile.dat Changed" Return
check "Overwrite: the second one's item is saved" item_saved "$dir/Profile.dat"
check "... and the first one's save is the backup" same_file "$SCRATCH/two.first" "$dir/Profile.dat.bak"
press "${LEAVE_FROM_ITEM_ROW_TWO[@]}"
wait_for_exit 10
EDITOR_PID=$first_pid EDITOR_WINDOW=$first_window
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10

echo "== Ctrl+S with the window covered, then moved off-screen, then closed"
dir=$(new_game_dir hidden)
cp "$dir/Profile.dat" "$SCRATCH/hidden.loaded"
start_editor "$dir"
xlogo -geometry 1000x700+0+0 &
cover_pid=$!
sleep 0.5
press "${EDIT_HEALTH[@]}" ctrl+s
sleep 0.5
check "covered: saved within a second" health_saved "$dir/Profile.dat"
kill "$cover_pid"
wait "$cover_pid" 2>/dev/null
xdotool windowmove "$EDITOR_WINDOW" -2000 -2000
sleep 0.3
press Return 4 Return 9 9 Return Return ctrl+s
sleep 0.5
check "off-screen: saved within a second" byte_is "$dir/Profile.dat" 32 4
press Return 5 Return 9 9 Return Return
xdotool key --window "$EDITOR_WINDOW" ctrl+s 2>/dev/null
"$CLOSE_WINDOW" "$EDITOR_WINDOW"
wait_for_exit 10
check "closed right after Ctrl+S: ends with 0" status_is 0
check "... with that save on disk" byte_is "$dir/Profile.dat" 32 5

echo "== closing the window saves nothing the player did not ask to save"
dir=$(new_game_dir closed)
start_editor "$dir"
press ctrl+s "${EDIT_HEALTH[@]}"
cp "$dir/Profile.dat" "$SCRATCH/closed.saved"
"$CLOSE_WINDOW" "$EDITOR_WINDOW"
wait_for_exit 10
check "ends with 0" status_is 0
check "the unsaved edit is not written" same_file "$SCRATCH/closed.saved" "$dir/Profile.dat"

echo "== Escape in every form writes nothing"
dir=$(new_game_dir escape)
cp "$dir/Profile.dat" "$SCRATCH/escape.loaded"
start_editor "$dir"
escape_case() {
    local name=$1
    shift
    press "$@"
    check "Escape in $name: the editor goes on" running
}
escape_case "the weapon menu" Return Down Escape
escape_case "the weapon chooser" Return Return Down Down Escape Escape
escape_case "the stats form" Return Down Return Down BackSpace 7 Escape Escape
escape_case "the item chooser" Down Return Right Down Escape
escape_case "the health form, opened by mistake and left" Up Up Return Escape
escape_case "the health form, with digits typed" Return 5 Return 7 Escape
escape_case "the quit prompt" Up Return Escape
escape_case "nothing open" Escape
press ctrl+s
check "after all that, Ctrl+S writes the file as it was loaded" same_file "$SCRATCH/escape.loaded" "$dir/Profile.dat"
press Return Right Return
wait_for_exit 10
check "the quit prompt still opens and ends with 0" status_is 0

echo "== no sound output"
sound_off_case() {
    local name=$1
    shift
    dir=$(new_game_dir "sound-$name")
    local before
    before=$(editor_windows)
    EDITOR_ENV="$*" launch_editor "$dir"
    check "$name: one \"Sound Off\" box" dismiss_message_box "Sound Off"
    wait_for_editor_window "$before"
    press Right Right Left "${EDIT_HEALTH[@]}" ctrl+s
    check "$name: then editing and saving work" health_saved "$dir/Profile.dat"
    check "$name: the box was the only one" [ "$(grep -c -e 'Sound Off' -e 'Sound Error' "$dir/.editor.err")" -eq 1 ]
    check "$name: no sound library's own chatter on stderr" [ -z "$(grep -e '^ALSA lib' "$dir/.editor.err")" ]
    press "${LEAVE_FROM_HEALTH[@]}"
    wait_for_exit 10
    check "$name: ends with 0" status_is 0
}
sound_off_case "a driver that cannot open" SDL_AUDIODRIVER=nosuchdriver
if [ ! -e /dev/snd ] && [ -z "${PULSE_SERVER:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ]; then
    sound_off_case "the default on a machine without sound" -u SDL_AUDIODRIVER
else
    skip_case "the default sound driver: this machine has sound output"
fi

echo "== the command line"
dir=$(new_game_dir elsewhere)
cp "$dir/Profile.dat" "$SCRATCH/elsewhere.loaded"
EDITOR_LOG="$SCRATCH/elsewhere" start_editor / "$VELLOMAR" "$dir"
press "${EDIT_ITEM[@]}" ctrl+s "${LEAVE_FROM_ITEM_ROW_TWO[@]}"
wait_for_exit 10
check "GAME_DIR: edits and saves the save in that folder" item_saved "$dir/Profile.dat"
check "GAME_DIR: ... and nothing else" only_bytes_differ "$SCRATCH/elsewhere.loaded" "$dir/Profile.dat" 240
check "GAME_DIR: ends with 0" status_is 0

# run_alone ARGS...: the editor with no game folder near it; sets OUT, ERR and
# EDITOR_STATUS.
run_alone() {
    EDITOR_LOG="$SCRATCH/alone" launch_editor "$SCRATCH" "$VELLOMAR" "$@"
    wait_for_exit 10
    OUT=$(cat "$SCRATCH/alone.out")
    ERR=$(cat "$SCRATCH/alone.err")
}
starts_with() { [[ "$1" == "$2"* ]]; }
contains() { [[ "$1" == *"$2"* ]]; }
no_editor_window() { [ -z "$(xdotool search --name '^Vellomar$' 2>/dev/null)" ]; }
for option in --help -h; do
    run_alone "$option"
    check "$option: status 0" status_is 0
    check "$option: usage on stdout" starts_with "$OUT" "Usage: vellomar [OPTION]... [GAME_DIR | FILE]"
    check "$option: names Escape among the keys" contains "$OUT" "Escape"
    check "$option: says where the sounds are looked for" contains "$OUT" "sounds/ in the game folder"
    check "$option: nothing on stderr" [ -z "$ERR" ]
    check "$option: no window" no_editor_window
done
run_alone --version
check "--version: status 0" status_is 0
check "--version: the version on stdout" starts_with "$OUT" "vellomar 1.22"
# wrong_command_line NAME ARGS...: a usage error, status 2, and no window.
wrong_command_line() {
    local name=$1
    shift
    run_alone "$@"
    check "$name: status 2" status_is 2
    check "$name: usage on stderr" contains "$ERR" "Usage: vellomar [OPTION]... [GAME_DIR | FILE]"
    check "$name: nothing on stdout" [ -z "$OUT" ]
    check "$name: no window" no_editor_window
}
wrong_command_line "an unknown option" --frobnicate
mkdir -p "$SCRATCH/first" "$SCRATCH/second"
wrong_command_line "two game folders" "$SCRATCH/first" "$SCRATCH/second"
EDITOR_LOG="$SCRATCH/missing" launch_editor "$SCRATCH" "$VELLOMAR" "$SCRATCH/no-such-folder"
check "a GAME_DIR that does not exist: a box says so" dismiss_message_box "Game Folder Not Found"
wait_for_exit 10
check "... and status 2" status_is 2
EDITOR_LOG="$SCRATCH/dashes" launch_editor "$SCRATCH" "$VELLOMAR" -- --version
check "after --, --version names a game folder: a box says it is not there" dismiss_message_box "Game Folder Not Found"
wait_for_exit 10
check "... and status 2" status_is 2

finish
