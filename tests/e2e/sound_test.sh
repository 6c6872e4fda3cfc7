#!/usr/bin/env bash
# The cues: found in the game directory when the editor has none of its own,
# and a missing cue ends the editor before any window with "Sound Error".
source "$(dirname "$0")/common.sh"
start_virtual_display

# An editor with no sounds/ beside it and no installed data folder.
mkdir -p "$SCRATCH/bare/bin"
cp "$VELLOMAR" "$SCRATCH/bare/bin/vellomar"
bare="$SCRATCH/bare/bin/vellomar"
cues_dir="$(dirname "$VELLOMAR")/sounds"

echo "== sounds/item.wav missing"
dir=$(new_game_dir missing-cue)
mkdir "$dir/sounds"
cp "$cues_dir/weapon.wav" "$dir/sounds/"
launch_editor "$dir" "$bare"
check "one \"Sound Error\" box" dismiss_message_box "Sound Error"
wait_for_exit 10
check "status -1 (255)" status_is 255
check "SDL's reason names the file" stderr_has "$dir" "item.wav"
check "only one box was shown" [ "$(grep -c 'Sound Error' "$dir/.editor.err")" -eq 1 ]
check "no window was ever created" [ -z "$(xdotool search --name '^Vellomar$' 2>/dev/null)" ]

echo "== cues in the game directory"
dir=$(new_game_dir game-cues)
mkdir "$dir/sounds"
cp "$cues_dir/weapon.wav" "$cues_dir/item.wav" "$dir/sounds/"
start_editor "$dir" "$bare"
press Right Left Down Up "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "runs with the game's cues and ends with 0" status_is 0

echo "== cues installed beside the program, in ../share/vellomar/sounds"
mkdir -p "$SCRATCH/installed/games" "$SCRATCH/installed/share/vellomar/sounds"
cp "$VELLOMAR" "$SCRATCH/installed/games/vellomar"
cp "$cues_dir/weapon.wav" "$cues_dir/item.wav" "$SCRATCH/installed/share/vellomar/sounds/"
dir=$(new_game_dir installed-cues)
start_editor "$dir" "$SCRATCH/installed/games/vellomar"
press Right Left "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "runs with the installed cues and ends with 0" status_is 0

echo "== a cue that is not a WAV file"
dir=$(new_game_dir bad-cue)
mkdir "$dir/sounds"
cp "$cues_dir/weapon.wav" "$dir/sounds/"
echo "not a sound" > "$dir/sounds/item.wav"
launch_editor "$dir" "$bare"
check "reported under \"Sound Error\"" dismiss_message_box "Sound Error"
wait_for_exit 10
check "status -1 (255)" status_is 255

finish
