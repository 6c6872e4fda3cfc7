#!/usr/bin/env bash
# Shows the editor's main job on a machine without a display:
#   headless-demo.sh PROGRAM GAME_DIR SCREENSHOT
# runs the editor in a virtual X server on a scratch copy of GAME_DIR, gives
# maximum ammunition 25 to weapon slot 2 with real key presses, saves with
# Ctrl+S, writes a screenshot, leaves through the exit prompt, and lists the
# bytes of Profile.dat that changed. GAME_DIR itself is never written to, and
# nothing the demo starts or makes outlives it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
VELLOMAR=$(realpath "$1")
source_dir=$(realpath "$2")
screenshot=$(realpath -m "$3")
source "$here/x11-driver.sh"

scratch=$(mktemp -d /tmp/vellomar-demo-XXXXXX)
at_exit 'rm -rf "$scratch"'
game_dir=$scratch/game
# Links are followed, so that a save reached through a link is copied too and
# the original stays out of reach.
cp -R -L "$source_dir" "$game_dir"
cp "$game_dir/Profile.dat" "$scratch/before.dat"
echo "Working on a scratch copy of $source_dir; the folder itself is not changed."

start_virtual_display
# The editor remembers the game folder it loaded: the scratch copy's must not
# outlive the demo in the player's own state folder.
export XDG_STATE_HOME=$scratch/state
EDITOR_LOG=$scratch/editor start_editor "$game_dir"
echo "Editing weapon slot 2: Right, Enter, Down, Enter, Down, Down, retype the maximum ammunition, Enter..."
press Right Return Down Return Down Down BackSpace BackSpace BackSpace BackSpace 2 5 Return
take_screenshot "$screenshot"
press Return Down Return ctrl+s
echo "Leaving through the exit prompt: Up, Up, Enter, Right (Don't Save), Enter"
press Up Up Return Right Return
wait_for_exit 10
echo "The editor ended with status $EDITOR_STATUS; screenshot: $screenshot"
echo "Bytes of Profile.dat that changed (offset: before -> after, decimal):"
# cmp reports differing files with status 1: that is the expected outcome.
{ cmp -l "$scratch/before.dat" "$game_dir/Profile.dat" || true; } | while read -r position old new; do
    printf '  %d: %d -> %d\n' $((position - 1)) $((8#$old)) $((8#$new))
done
[ "$EDITOR_STATUS" = 0 ]
