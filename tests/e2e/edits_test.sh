#!/usr/bin/env bash
# Whole edits made with real key presses, saved, and left through the exit
# prompt; the file bytes and exit status tell the result.
source "$(dirname "$0")/common.sh"
start_virtual_display

echo "== the typical edit: maximum ammunition of weapon slot 1, saved with Ctrl+S"
dir=$(new_game_dir typical)
cp "$dir/Profile.dat" "$SCRATCH/typical.dat"
start_editor "$dir"
press Right Return Down Return Down Down BackSpace BackSpace 2 5 Return Return Down Return ctrl+s
check "bytes 88 and 89 hold 25" byte_is "$dir/Profile.dat" 88 25
check "no other byte changed" only_bytes_differ "$SCRATCH/typical.dat" "$dir/Profile.dat" 88
press "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "Don't Save ends with 0" status_is 0

echo "== health retyped in its form, saved through Save in the prompt"
dir=$(new_game_dir health)
cp "$dir/Profile.dat" "$SCRATCH/health.dat"
start_editor "$dir"
press "${EDIT_HEALTH[@]}" "${SAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "Save ends with 0" status_is 0
check "maximum health 60, current health 30" health_saved "$dir/Profile.dat"
check "only the health bytes changed" only_bytes_differ "$SCRATCH/health.dat" "$dir/Profile.dat" 28 32

echo "== an item into the first empty slot, Ctrl+S, then Don't Save"
dir=$(new_game_dir item)
cp "$dir/Profile.dat" "$SCRATCH/item.dat"
start_editor "$dir"
press "${EDIT_ITEM[@]}" ctrl+s
check "slot 6 holds type 3" item_saved "$dir/Profile.dat"
cp "$dir/Profile.dat" "$SCRATCH/item-saved.dat"
press "${LEAVE_FROM_ITEM_ROW_TWO[@]}"
wait_for_exit 10
check "Don't Save ends with 0" status_is 0
check "Don't Save leaves the saved file as it is" same_file "$SCRATCH/item-saved.dat" "$dir/Profile.dat"
check "only the item byte changed" only_bytes_differ "$SCRATCH/item.dat" "$dir/Profile.dat" 240

echo "== Save onto a read-only save: reported, still running, Don't Save ends it"
dir=$(new_game_dir read-only)
cp "$dir/Profile.dat" "$SCRATCH/read-only.dat"
chmod 444 "$dir/Profile.dat"
start_editor "$dir"
press Up Return 9 Return 9 9 Return Return "${SAVE_FROM_HEALTH[@]}"
check "the failed save is reported" dismiss_message_box "Save Failed"
sleep 0.3
check "the editor is still running" kill -0 "$EDITOR_PID"
check "the report names the reason" stderr_has "$dir" "read-only"
press Right Return
wait_for_exit 10
check "Don't Save then ends with 0" status_is 0
check "the save is unchanged" same_file "$SCRATCH/read-only.dat" "$dir/Profile.dat"
check "and still read-only" [ "$(stat -c %a "$dir/Profile.dat")" = 444 ]

finish
