#!/usr/bin/env bash
# The window: its title, size and colours, snapping back after a resize,
# Ctrl+S and Alt+Enter sent as real key events.
source "$(dirname "$0")/common.sh"
start_virtual_display

dir=$(new_game_dir window)
cp "$dir/Profile.dat" "$SCRATCH/original.dat"
start_editor "$dir"
shot="$SCRATCH/window.png"
take_screenshot "$shot"
window_size() { xdotool getwindowgeometry "$EDITOR_WINDOW" | awk '/Geometry/ {print $2}'; }
check "the window is 640x480" [ "$(window_size)" = "640x480" ]
check "titled Vellomar" [ "$(xdotool getwindowname "$EDITOR_WINDOW")" = "Vellomar" ]
check "background colour" pixel_is "$shot" 600 470 "srgb(0,0,16)"
check "\"About\" is drawn" region_has_drawing "$shot" 10 55 60 24
check "\"EXIT\" is drawn" region_has_drawing "$shot" 10 23 50 24
check "the upper panel's fill" pixel_is "$shot" 300 250 "srgb(25,33,66)"

xdotool windowsize "$EDITOR_WINDOW" 800 300
sleep 0.5
check "a resized window snaps back to 640x480" [ "$(window_size)" = "640x480" ]

press ctrl+s
check "Ctrl+S writes the same 1540 bytes" same_file "$SCRATCH/original.dat" "$dir/Profile.dat"
check "the backup holds the file as it was" same_file "$SCRATCH/original.dat" "$dir/Profile.dat.bak"
check "no temporary file is left" no_temporary_files "$dir"

press alt+Return alt+Return
check "Alt+Enter twice leaves the window" [ -n "$(xdotool search --onlyvisible --name '^Vellomar$' 2>/dev/null)" ]
EDITOR_WINDOW=$(xdotool search --onlyvisible --name '^Vellomar$' | head -n 1)
press "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "keys still work after Alt+Enter: the prompt ends the editor with 0" status_is 0

echo "== closing the window through the window system"
dir=$(new_game_dir closed)
cp "$dir/Profile.dat" "$SCRATCH/closed.dat"
start_editor "$dir"
press Right Return Down Return 3 Return
"$CLOSE_WINDOW" "$EDITOR_WINDOW"
wait_for_exit 10
check "the editor ends cleanly with 0" status_is 0
check "and saves nothing" same_file "$SCRATCH/closed.dat" "$dir/Profile.dat"
check "not even a backup" [ ! -e "$dir/Profile.dat.bak" ]

echo "== Ctrl+C in the terminal"
dir=$(new_game_dir interrupted)
cp "$dir/Profile.dat" "$SCRATCH/interrupted.dat"
start_editor "$dir"
kill -INT "$EDITOR_PID"
wait_for_exit 5
check "Ctrl+C stops the editor" [ "$EDITOR_STATUS" = 130 ]
check "and saves nothing" same_file "$SCRATCH/interrupted.dat" "$dir/Profile.dat"

finish
