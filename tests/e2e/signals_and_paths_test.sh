#!/usr/bin/env bash
# The editor started under nohup keeps SIGHUP ignored; a save named by an
# absolute --profile path; the whole message for a named save that is not
# there; the window title read back from X after an edit and after a save.
source "$(dirname "$0")/common.sh"
start_virtual_display

# signal_mask PID FIELD: the hexadecimal mask of /proc/PID/status's FIELD
# (SigIgn, SigCgt).
signal_mask() { awk -v field="$2:" '$1 == field {print $2}' "/proc/$1/status"; }
# has_signal MASK NUMBER
has_signal() { (((16#$1 >> ($2 - 1)) & 1)); }
lacks_signal() { ! has_signal "$@"; }
title_is() { [ "$(xdotool getwindowname "$EDITOR_WINDOW" 2>/dev/null)" = "$1" ]; }

echo "== started under nohup"
dir=$(new_game_dir nohup)
cp "$dir/Profile.dat" "$SCRATCH/nohup.before"
RUN_AS=nohup start_editor "$dir"
# The window is shown: the editor has set up its signal handlers by now.
ignored=$(signal_mask "$EDITOR_PID" SigIgn)
caught=$(signal_mask "$EDITOR_PID" SigCgt)
check "nohup: SIGHUP stays ignored" has_signal "$ignored" 1
check "nohup: ... not caught" lacks_signal "$caught" 1
check "nohup: SIGTERM and SIGINT are caught" has_signal "$caught" 15
check "nohup: ... (SIGINT)" has_signal "$caught" 2
kill -HUP "$EDITOR_PID"
sleep 0.5
press "${EDIT_HEALTH[@]}"
check "nohup: after SIGHUP the editor still runs" kill -0 "$EDITOR_PID"
check "nohup: ... and takes keys: the title says the edit is unsaved" wait_until 5 title_is "*Vellomar"
press "${SAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "nohup: Save in the exit prompt ends it with 0" status_is 0
check "nohup: ... having saved the edit" health_saved "$dir/Profile.dat"
check "nohup: ... and nothing else" only_bytes_differ "$SCRATCH/nohup.before" "$dir/Profile.dat" 28 32

echo "== without nohup, SIGHUP is the editor's"
dir=$(new_game_dir hangup)
start_editor "$dir"
check "hangup: SIGHUP is caught" has_signal "$(signal_mask "$EDITOR_PID" SigCgt)" 1
kill -HUP "$EDITOR_PID"
wait_for_exit 10
check "hangup: with nothing to save it ends by the signal" status_is 129

echo "== --profile with an absolute path"
game=$(new_game_dir absolute-game)
game_before=$(folder_contents "$game")
saves="$SCRATCH/absolute saves"
mkdir -p "$saves"
"$MAKE_GAME_DIR" --profile "$saves/slot1.dat" 2000
cp "$saves/slot1.dat" "$SCRATCH/absolute.before"
# Started in another folder than the save's and the game's.
EDITOR_LOG="$SCRATCH/absolute" start_editor "$SCRATCH" "$VELLOMAR" --profile "$saves/slot1.dat" "$game"
check "absolute: the title is Vellomar" title_is "Vellomar"
press "${EDIT_HEALTH[@]}"
check "absolute: after an edit the title is *Vellomar" wait_until 5 title_is "*Vellomar"
press ctrl+s
check "absolute: the save is written to FILE" wait_until 5 health_saved "$saves/slot1.dat"
check "absolute: ... every other byte kept" only_bytes_differ "$SCRATCH/absolute.before" "$saves/slot1.dat" 28 32
check "absolute: the backup is FILE.bak beside it" same_file "$SCRATCH/absolute.before" "$saves/slot1.dat.bak"
check "absolute: after the save the title is Vellomar" wait_until 5 title_is "Vellomar"
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "absolute: Don't Save ends it with 0" status_is 0
check "absolute: the game folder is as it was" [ "$game_before" = "$(folder_contents "$game")" ]
check "absolute: nothing else beside FILE" [ "$(cd "$saves" && ls -A | tr '\n' ' ')" = "slot1.dat slot1.dat.bak " ]

echo "== --profile naming a save that is not there"
missing="$saves/slot9.dat"
EDITOR_LOG="$SCRATCH/missing" launch_editor "$SCRATCH" "$VELLOMAR" --profile "$missing" "$game"
check "missing: the box appears and is dismissed" dismiss_message_box "Profile.dat Not Found"
wait_for_exit 10
check "missing: a failed start-up check ends with 1" status_is 1
expected="Profile.dat Not Found: The save
$missing
cannot be read: No such file or directory.
Make it readable, or tell Vellomar where your save is:
give its game folder (vellomar GAME_DIR),
or the save itself (vellomar --profile FILE)."
whole_message_told() { [[ "$(cat "$SCRATCH/missing.err")" == *"$expected"* ]]; }
check "missing: the whole message, naming the save and why" whole_message_told
check "missing: nothing is written" [ ! -e "$missing" ]

finish
