#!/usr/bin/env bash
# Shows the editor's main job on a machine without a display: runs it in a
# virtual X server on GAME_DIR, gives maximum ammunition 25 to weapon slot 1
# with real key presses, saves with Ctrl+S, writes a screenshot, leaves
# through the exit prompt, and lists the bytes of Profile.dat that changed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
VELLOMAR=$(realpath "$1")
game_dir=$(realpath "$2")
screenshot=$(realpath -m "$3")
source "$here/x11-driver.sh"

before=$(mktemp)
cp "$game_dir/Profile.dat" "$before"

start_virtual_display
start_editor "$game_dir"
echo "Editing weapon slot 1: Right, Enter, Down, Enter, Down, Down, retype the maximum ammunition, Enter..."
press Right Return Down Return Down Down BackSpace BackSpace BackSpace BackSpace 2 5 Return
take_screenshot "$screenshot"
press Return Down Return ctrl+s
echo "Leaving through the exit prompt: Up, Up, Enter, Right (Don't Save), Enter"
press Up Up Return Right Return
wait_for_exit 10
echo "The editor ended with status $EDITOR_STATUS; screenshot: $screenshot"
echo "Bytes of Profile.dat that changed (offset: before -> after, decimal):"
cmp -l "$before" "$game_dir/Profile.dat" | while read -r position old new; do
    printf '  %d: %d -> %d\n' $((position - 1)) $((8#$old)) $((8#$new))
done
rm -f "$before"
