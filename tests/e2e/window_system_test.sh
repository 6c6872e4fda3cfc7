#!/usr/bin/env bash
# The window system doing what the editor does not ask for: a window manager
# gone but still named on the root window, the editor's window destroyed by
# another client, and the editor killed while a message box is open.
source "$(dirname "$0")/common.sh"
start_virtual_display

echo "== a window manager that has gone, still named on the root window"
stale=$("$STALE_WM_CHECK")
check "the root names a check window that is gone" \
    bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -qF '$stale' && ! xwininfo -id '$stale' >/dev/null 2>&1"
dir=$(new_game_dir stale-manager)
before=$(editor_windows)
launch_editor "$dir"
check "the editor's window appears" wait_for_editor_window "$before"
press "${EDIT_HEALTH[@]}" ctrl+s
check "keys work and Ctrl+S saves" health_saved "$dir/Profile.dat"
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "the exit prompt ends it with 0" status_is 0
check "no X error was reported" [ ! -s "$dir/.editor.err" ]
xprop -root -remove _NET_SUPPORTING_WM_CHECK

echo "== the window destroyed by another client"
# ended_by_destroying KEYS...: the editor started, KEYS pressed, then its
# window destroyed (xdotool windowclose does XDestroyWindow).
ended_by_destroying() {
    dir=$(new_game_dir "destroyed-$1")
    shift
    cp "$dir/Profile.dat" "$SCRATCH/destroyed.loaded"
    start_editor "$dir"
    [ $# -eq 0 ] || press "$@"
    xdotool key --window "$EDITOR_WINDOW" ctrl+s 2>/dev/null
    xdotool windowclose "$EDITOR_WINDOW"
    wait_for_exit 10
}
ended_by_destroying saved "${EDIT_HEALTH[@]}"
check "destroyed right after Ctrl+S: the editor ends with 0" status_is 0
check "... with that save on disk" health_saved "$dir/Profile.dat"
ended_by_destroying full-screen alt+Return
check "destroyed in full screen: ends with 0" status_is 0
ended_by_destroying back-from-full-screen alt+Return alt+Return
EDITOR_WINDOW=$(editor_windows | head -n 1)
check "destroyed after Alt+Enter twice: ends with 0" status_is 0

echo "== a message box open when the editor is killed"
# The box of a failed start-up check: the editor waits for it.
dir=$(new_game_dir killed-with-box)
rm "$dir/Profile.dat"
launch_editor "$dir"
check "the box appears" wait_until 10 message_box_shown "Profile.dat Not Found"
editor=$EDITOR_PID
box_processes=$(pgrep -P "$editor" | tr '\n' ' ')
check "the box is a process of the editor's" [ -n "${box_processes// /}" ]
kill -9 "$editor"
wait "$editor" 2>/dev/null
# shellcheck disable=SC2086
processes_gone() { ! kill -0 $box_processes 2>/dev/null; }
box_gone() { [ -z "$(find_message_box "Profile.dat Not Found")" ]; }
check "no process of the editor's is left" wait_until 5 processes_gone
check "... and the box is gone from the screen" wait_until 5 box_gone
# shellcheck disable=SC2086
kill -9 $box_processes 2>/dev/null

finish
