# Shared by the end-to-end tests: the X driver, fresh game directories and
# checks that count failures instead of stopping at the first.
# Needs VELLOMAR (the editor) and MAKE_GAME_DIR (the fixture generator).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/x11-driver.sh"
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"

FAILURES=0
SCRATCH=$(make_scratch_folder)
# The game folder an editor remembers goes into the scratch folder, never
# into the home of whoever runs the tests.
export XDG_STATE_HOME="$SCRATCH/state"
# Nor does it find the saves of a port the tester plays.
export XDG_DATA_HOME="$SCRATCH/data"
# Removed however the test ends; VELLOMAR_KEEP_SCRATCH=1 keeps it to look into.
cleanup_scratch() {
    stop_everything
    if [ "${VELLOMAR_KEEP_SCRATCH:-0}" = 1 ]; then
        echo "scratch kept in $SCRATCH" >&2
        return 0
    fi
    remove_scratch_folder "$SCRATCH"
}
at_exit cleanup_scratch

# check MESSAGE COMMAND...: counts a failure of COMMAND. A condition of two
# tests goes into a function: in `check "..." [ a ] && [ b ]` only [ a ] is
# checked, and the scripts that write so are refused below.
check() {
    local message=$1
    shift
    if "$@"; then
        echo "ok: $message"
    else
        echo "FAILED: $message" >&2
        FAILURES=$((FAILURES + 1))
    fi
}
if grep -nE '^[[:space:]]*check .*[]][[:space:]]*(&&|[|][|])' "$0" "${BASH_SOURCE[0]}" >&2; then
    echo "FAILED: a check above is followed by && or ||, which runs outside it" >&2
    exit 1
fi

# new_game_dir NAME: a demo game directory under the scratch folder.
new_game_dir() {
    local directory="$SCRATCH/$1"
    "$MAKE_GAME_DIR" "$directory"
    echo "$directory"
}

same_file() { cmp -s "$1" "$2"; }
file_size_is() { [ "$(stat -c %s "$1")" -eq "$2" ]; }
stderr_has() { grep -qF -- "$2" "${EDITOR_LOG:-$1/.editor}.err"; }
status_is() { [ "$EDITOR_STATUS" = "$1" ] || { echo "  status was $EDITOR_STATUS" >&2; return 1; }; }
# byte_at FILE OFFSET: the unsigned byte, in decimal
byte_at() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
byte_is() { [ "$(byte_at "$1" "$2")" = "$3" ]; }
# Only the listed offsets differ between two files of the same size.
only_bytes_differ() {
    local a=$1 b=$2
    shift 2
    local differing
    differing=$(cmp -l "$a" "$b" | awk '{print $1 - 1}' | tr '\n' ' ')
    [ "$differing" = "$* " ] || { echo "  differing offsets: $differing" >&2; return 1; }
}
# From the weapon row: health 30 of 60, confirmed; the focus stays on health.
EDIT_HEALTH=(Up Return 3 0 Return 6 0 Return Return)
health_saved() { byte_is "$1" 32 30 && byte_is "$1" 28 60; }
# From the weapon row: item type 3 into the demo save's first empty slot (6,
# byte 240); the focus stays on it.
EDIT_ITEM=(Down Down Return Right Right Right Return)
item_saved() { byte_is "$1" 240 3; }
# Out through the exit prompt's Don't Save, from the health, the weapons or
# item slot 6.
LEAVE_FROM_HEALTH=(Up Return Right Return)
LEAVE_FROM_WEAPONS=(Up Up Return Right Return)
LEAVE_FROM_ITEM_ROW_TWO=(Up Up Up Up Return Right Return)
# Save in the exit prompt, from the health.
SAVE_FROM_HEALTH=(Up Return Return)

# The editor's temporary files in a folder, and any file named the way they
# once were.
temporary_files() { find "$1" -maxdepth 1 \( -name '.vellomar-*' -o -name 'Profile.dat.??????' \); }
no_temporary_files() { [ -z "$(temporary_files "$1")" ]; }
# pixel_is PNG X Y "srgb(r,g,b)", with y counted from the bottom like the editor
pixel_is() {
    local height
    height=$(identify -format '%h' "$1")
    [ "$(convert "$1" -format "%[pixel:p{$2,$((height - 1 - $3))}]" info:)" = "$4" ]
}
# region_has_drawing PNG X Y W H: more than one colour in the rectangle
region_has_drawing() {
    local height
    height=$(identify -format '%h' "$1")
    [ "$(convert "$1" -crop "$4x$5+$2+$((height - $3 - $5))" -format '%k' info:)" -gt 1 ]
}

# The editor's window as WxH+X+Y, its place on the screen.
window_geometry() {
    xwininfo -id "$EDITOR_WINDOW" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width/ {w = $NF} /Height/ {h = $NF} END {print w "x" h "+" x "+" y}'
}
geometry_is() { [ "$(window_geometry)" = "$1" ]; }
# settled PNG: a new screenshot of the editor's window shows what PNG shows;
# PNG becomes the new one.
settled() {
    take_screenshot "$SCRATCH/again.png"
    local difference
    difference=$(compare -metric AE "$1" "$SCRATCH/again.png" null: 2>&1) || true
    mv "$SCRATCH/again.png" "$1"
    [ "$difference" = 0 ]
}
# scaled_by N SMALL LARGE: every pixel of SMALL is an N x N square of LARGE.
scaled_by() {
    local difference
    convert "$2" -sample "$(($1 * 100))%" "PNG24:$SCRATCH/sampled.png"
    difference=$(compare -metric AE "$SCRATCH/sampled.png" "$3" null: 2>&1) || true
    [ "$difference" = 0 ] || { echo "  $difference pixels differ" >&2; return 1; }
}

# use_another_player: sets AS_PLAYER, the prefix that runs a command as the
# player of the permission cases: another user when the tests run as root (CI
# does), so that permission bits apply; otherwise whoever runs them. That user
# may not be able to enter the build tree (a clone made by mktemp is private),
# so PLAYER_BIN is a copy of the editor, its cues beside it, and the fsync
# slower in the scratch folder: PLAYER_BIN/vellomar.
use_another_player() {
    chmod 755 "$SCRATCH"
    AS_PLAYER=""
    [ "$(id -u)" -eq 0 ] && AS_PLAYER="setpriv --reuid=65534 --regid=65534 --clear-groups"
    PLAYER_BIN="$SCRATCH/player-bin"
    mkdir -p "$PLAYER_BIN"
    cp "$VELLOMAR" "$PLAYER_BIN/vellomar"
    cp -R "$(dirname "$VELLOMAR")/sounds" "$PLAYER_BIN/sounds"
    if [ -n "${SLOW_FSYNC:-}" ]; then cp "$SLOW_FSYNC" "$PLAYER_BIN/"; fi
    chmod -R a+rX "$PLAYER_BIN"
}

# The files in a folder with their checksums, the editor's logs left out.
folder_contents() { (cd "$1" && find . -type f ! -name '.editor.*' -exec md5sum {} + | sort); }

# not_remembered DIR: DIR is not the game folder the editor remembers.
not_remembered() { [ "$(cat "$XDG_STATE_HOME/vellomar/last-game-folder" 2>/dev/null)" != "$1" ]; }

# expect_refusal NAME CAPTION DIR: the editor shows the box CAPTION, ends
# with status 1 and writes nothing. PROGRAM and RUN_AS may override how it
# is started.
expect_refusal() {
    local name=$1 caption=$2 directory=$3
    local before
    before=$(folder_contents "$directory")
    launch_editor "$directory" "${PROGRAM:-$VELLOMAR}"
    check "$name: the box \"$caption\" appears and is dismissed" dismiss_message_box "$caption"
    wait_for_exit 10
    check "$name: status 1" status_is 1
    check "$name: the message names the problem" stderr_has "$directory" "$caption"
    check "$name: nothing written" [ "$before" = "$(folder_contents "$directory")" ]
    check "$name: the folder is not remembered for the next start" not_remembered "$directory"
}

# skip_case REASON: a case that cannot run here. The suite then ends with 77,
# which ctest reports as skipped, not passed.
SKIPPED=0
skip_case() {
    echo "SKIPPED: $1" >&2
    SKIPPED=$((SKIPPED + 1))
}

finish() {
    if [ "$FAILURES" -eq 0 ] && [ "$SKIPPED" -gt 0 ]; then
        echo "every check that ran passed, but $SKIPPED case(s) could not run here" >&2
        exit 77
    fi
    if [ "$FAILURES" -eq 0 ]; then
        echo "all checks passed"
        exit 0
    fi
    echo "$FAILURES check(s) failed (VELLOMAR_KEEP_SCRATCH=1 keeps the scratch folder)" >&2
    exit 1
}
