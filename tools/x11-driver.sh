# Shell functions that run the editor in a virtual X server and drive it with
# real key events. Sourced by the headless demo and the end-to-end tests.
#
#   start_virtual_display [SIZE]  Xvfb on a free display, its screen SIZE
#                                 (1024x768 unless given); DISPLAY is set
#   wait_until SECONDS COMMAND... runs COMMAND every 0.1 s until it succeeds;
#                                 fails when SECONDS pass first
#   launch_editor DIR [PROGRAM [ARG...]]  starts the editor in DIR in the
#                                 background; EDITOR_PID. Its output goes to
#                                 $EDITOR_LOG.out and .err (DIR/.editor); RUN_AS
#                                 is put before it (another user), EDITOR_ENV
#                                 holds its env words (SDL_AUDIODRIVER=dummy)
#   start_editor DIR [PROGRAM [ARG...]]  launch_editor, then waits for its
#                                 window; EDITOR_WINDOW
#   press KEY...                  xdotool key names, sent to the editor's window
#   wait_for_exit [SECONDS]       waits for the editor; EDITOR_STATUS
#   find_message_box CAPTION      prints the id of a message box window, if any
#   dismiss_message_box CAPTION [KEY]  waits for the box, presses Return (or KEY) on it
#   take_screenshot FILE          the editor's window as a PNG
#   stop_everything               ends the editor and the X server
#   at_exit COMMAND               runs COMMAND when the script ends, also on
#                                 failure and on Ctrl+C, kill or hang-up

EDITOR_PID=""
EDITOR_WINDOW=""
EDITOR_STATUS=""
XVFB_PID=""
KEY_DELAY_MS=${KEY_DELAY_MS:-60}
EXIT_COMMANDS=()

run_exit_commands() {
    local command
    for command in "${EXIT_COMMANDS[@]}"; do eval "$command" || true; done
    EXIT_COMMANDS=()
}

at_exit() {
    EXIT_COMMANDS+=("$1")
    trap run_exit_commands EXIT
    # Leaving through exit runs the EXIT trap, whatever ended the script.
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
}

start_virtual_display() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # The server ends with the script even when the script is killed outright
    # (a test run out of time): the kernel sends it SIGTERM then.
    setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 10 number <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$number"
    at_exit stop_everything
}

# The editor windows shown now, one id a line, sorted.
editor_windows() { { xdotool search --onlyvisible --name '^Vellomar$' 2>/dev/null || true; } | sort; }

# wait_until SECONDS COMMAND...: the one polling loop of the scripts.
wait_until() {
    local tries=$(($1 * 10))
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# new_editor_window BEFORE: sets EDITOR_WINDOW to an editor window that is not
# among BEFORE (what editor_windows printed before the start), if there is one.
new_editor_window() {
    EDITOR_WINDOW=$(comm -13 <(printf '%s\n' "$1") <(editor_windows) | head -n 1)
    [ -n "$EDITOR_WINDOW" ]
}

# wait_for_editor_window BEFORE: waits up to 10 s for an editor window that is
# not among BEFORE, so that with several editors open each test talks to its
# own; sets EDITOR_WINDOW.
wait_for_editor_window() {
    wait_until 10 new_editor_window "$1" || { echo "the editor window did not appear" >&2; return 1; }
    sleep 0.3  # let the first frames draw
}

RUN_AS=""
launch_editor() {
    local directory=$1 program=${2:-$VELLOMAR}
    shift
    [ $# -eq 0 ] || shift
    local log=${EDITOR_LOG:-$directory/.editor}
    # RUN_AS and EDITOR_ENV are lists of words.
    # shellcheck disable=SC2086
    (cd "$directory" && exec $RUN_AS env ${EDITOR_ENV:-SDL_AUDIODRIVER=dummy} "$program" "$@" >"$log.out" 2>"$log.err") &
    EDITOR_PID=$!
}

start_editor() {
    local before
    before=$(editor_windows)
    launch_editor "$@"
    wait_for_editor_window "$before"
}

press() {
    # A key that ends the editor leaves its key release without a window:
    # xdotool's complaint about that, and its focus warnings, are noise.
    xdotool key --window "$EDITOR_WINDOW" --delay "$KEY_DELAY_MS" "$@" 2>&1 |
        grep -v -e XGetInputFocus -e 'X Error of failed request' -e 'opcode of failed request' \
            -e 'Resource id in failed' -e 'Serial number of failed' -e 'serial number in output' >&2 || true
    sleep 0.2  # the next frames show (and save) the result
}

editor_has_ended() { ! kill -0 "$EDITOR_PID" 2>/dev/null; }

wait_for_exit() {
    local seconds=${1:-10}
    if ! wait_until "$seconds" editor_has_ended; then
        echo "the editor did not end within ${seconds}s" >&2
        kill -9 "$EDITOR_PID" 2>/dev/null
        wait "$EDITOR_PID" 2>/dev/null
        EDITOR_STATUS=timeout
        return 1
    fi
    wait "$EDITOR_PID"
    EDITOR_STATUS=$?
}

# Succeeds whether or not there is one, also under pipefail.
find_message_box() {
    xwininfo -root -tree 2>/dev/null | awk -v caption="\"$1\"" 'index($0, caption) && !found {print $1; found = 1}'
}

# message_box_shown CAPTION: sets MESSAGE_BOX to the box's id when it is shown.
message_box_shown() {
    MESSAGE_BOX=$(find_message_box "$1")
    [ -n "$MESSAGE_BOX" ]
}

# dismiss_message_box CAPTION [KEY]: waits up to 10 s for the box, then
# presses KEY on it: Return (the default) for its first button, Escape for
# Cancel.
dismiss_message_box() {
    local caption=$1 key=${2:-Return}
    wait_until 10 message_box_shown "$caption" || { echo "no message box \"$caption\" appeared" >&2; return 1; }
    sleep 0.2
    xdotool key --window "$MESSAGE_BOX" "$key" 2>/dev/null || true
}

take_screenshot() {
    xwd -silent -id "$EDITOR_WINDOW" | convert xwd:- "PNG24:$1"
}

# Safe to call more than once, and after the editor has ended by itself.
stop_everything() {
    if [ -n "$EDITOR_PID" ]; then
        kill "$EDITOR_PID" 2>/dev/null || true
        wait "$EDITOR_PID" 2>/dev/null || true
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
    return 0
}
