#!/usr/bin/env bash
# Odd and broken game directories and failing saves. Every case ends in a
# clear message or a correct edit; none hangs, crashes, damages Profile.dat
# or leaves a temporary file behind.
source "$(dirname "$0")/common.sh"
start_virtual_display
use_another_player

# edit_and_save NAME DIR: Ctrl+S, then leave without saving again; the saved
# file is the original, zero-padded to 1540 bytes when it was shorter.
edit_and_save() {
    local name=$1 dir=$2
    cp "$dir/Profile.dat" "$SCRATCH/$name.orig"
    start_editor "$dir"
    press ctrl+s Up Up Return Right Return
    wait_for_exit 10
    check "$name: ends with 0" status_is 0
    cp "$SCRATCH/$name.orig" "$SCRATCH/$name.expected"
    [ "$(stat -c %s "$SCRATCH/$name.expected")" -ge 1540 ] || truncate -s 1540 "$SCRATCH/$name.expected"
    check "$name: saved with every byte and its length kept" same_file "$SCRATCH/$name.expected" "$dir/Profile.dat"
    check "$name: the backup is the file as loaded" same_file "$SCRATCH/$name.orig" "$dir/Profile.dat.bak"
    check "$name: no temporary file" no_temporary_files "$dir"
}

echo "== Profile.dat of odd sizes: loaded, saved whole"
for size in 0 1 1539 1541 102400; do
    dir=$(new_game_dir "size-$size")
    "$MAKE_GAME_DIR" --profile "$dir/Profile.dat" "$size"
    edit_and_save "a $size-byte Profile.dat" "$dir"
done

echo "== Profile.dat that is not a readable file"
dir=$(new_game_dir profile-directory); rm "$dir/Profile.dat"; mkdir "$dir/Profile.dat"
expect_refusal "Profile.dat is a directory" "Profile.dat Not Found" "$dir"
check "the directory is still there" [ -d "$dir/Profile.dat" ]
dir=$(new_game_dir dangling-link); rm "$dir/Profile.dat"; ln -s nowhere.dat "$dir/Profile.dat"
expect_refusal "a dangling symbolic link" "Profile.dat Not Found" "$dir"
check "the link is still there" [ -L "$dir/Profile.dat" ]
dir=$(new_game_dir unreadable); chmod 000 "$dir/Profile.dat"
RUN_AS=$AS_PLAYER PROGRAM="$PLAYER_BIN/vellomar" expect_refusal "Profile.dat without read permission" "Profile.dat Not Found" "$dir"

echo "== Profile.dat whose reading fails part-way"
dir=$(new_game_dir read-error)
EDITOR_ENV="SDL_AUDIODRIVER=dummy LD_PRELOAD=$FAILING_READ VELLOMAR_FAILING_READ_FILE=Profile.dat \
    VELLOMAR_FAILING_READ_FROM=1000 ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0" \
    expect_refusal "a read error part-way" "Profile.dat Not Found" "$dir"
check "a read error: the message names the save" stderr_has "$dir" "$dir/Profile.dat"
check "a read error: ... and the reason" stderr_has "$dir" "Input/output error"

echo "== Profile.dat as a symbolic link to the real save"
dir=$(new_game_dir linked)
mkdir "$dir/saves"; mv "$dir/Profile.dat" "$dir/saves/slot1.dat"; ln -s saves/slot1.dat "$dir/Profile.dat"
start_editor "$dir"
press Down Down Return Right Return ctrl+s "${LEAVE_FROM_ITEM_ROW_TWO[@]}"
wait_for_exit 10
check "linked save: ends with 0" status_is 0
check "linked save: the link is kept" [ -L "$dir/Profile.dat" ]
check "linked save: the target holds the edit" byte_is "$dir/saves/slot1.dat" 240 1
check "linked save: the backup is beside the target" [ -f "$dir/saves/slot1.dat.bak" ]

echo "== data/armsitem.tsc that is not the English release's"
# text_case NAME CAPTION CHANGE: CHANGE is run on $text in a fresh directory.
text_case() {
    local name=$1 caption=$2 change=$3
    dir=$(new_game_dir "text-$name")
    local text="$dir/data/armsitem.tsc"
    eval "$change"
    expect_refusal "game text: $name" "$caption" "$dir"
}
text_case empty ERROR 'truncate -s 0 "$text"'
text_case 9306 ERROR '"$MAKE_GAME_DIR" --text "$text" 9306'
text_case "Ctrl+Z early" ERROR 'printf "\032" | dd of="$text" bs=1 seek=100 conv=notrunc status=none'
text_case "1 MB" ERROR 'head -c 1048576 /dev/zero | tr "\0" a >"$text"'
text_case directory "Cannot Find CaveStory" 'rm "$text" && mkdir "$text"'

dir=$(new_game_dir text-crlf)
# Ten CR LF pairs in place of ten filler characters: still 9305 characters.
{ head -c 10 "$dir/data/armsitem.tsc"; printf '\r\n%.0s' 1 2 3 4 5 6 7 8 9 10; tail -c +21 "$dir/data/armsitem.tsc"; } >"$SCRATCH/crlf.tsc"
mv "$SCRATCH/crlf.tsc" "$dir/data/armsitem.tsc"
start_editor "$dir"
press "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "game text with CR LF pairs of the right count is accepted" status_is 0

echo "== cue files"
mkdir -p "$SCRATCH/bare"
cp "$VELLOMAR" "$SCRATCH/bare/vellomar"
chmod 755 "$SCRATCH/bare"
cues_dir="$(dirname "$VELLOMAR")/sounds"
dir=$(new_game_dir unreadable-cue)
mkdir "$dir/sounds"; cp "$cues_dir"/*.wav "$dir/sounds/"; chmod 000 "$dir/sounds/item.wav"
RUN_AS=$AS_PLAYER launch_editor "$dir" "$SCRATCH/bare/vellomar"
check "an unreadable cue: \"Sound Error\"" dismiss_message_box "Sound Error"
wait_for_exit 10
check "an unreadable cue: status 255" status_is 255

echo "== no display"
dir=$(new_game_dir no-display)
cp "$dir/Profile.dat" "$SCRATCH/no-display.dat"
EDITOR_ENV="-u DISPLAY SDL_AUDIODRIVER=dummy" launch_editor "$dir"
wait_for_exit 10
# Not 0, and not the time-out's kill either.
failed_at_once() { [ "$EDITOR_STATUS" != timeout ] && [ "$EDITOR_STATUS" -ne 0 ]; }
check "no display: a non-zero exit, at once" failed_at_once
check "no display: says so on stderr" stderr_has "$dir" "no display"
check "no display: the save is untouched" same_file "$SCRATCH/no-display.dat" "$dir/Profile.dat"

# save_fails NAME DIR REASON: Ctrl+S is refused with REASON, nothing on disk
# changes, the editor keeps running and Don't Save ends it with 0.
save_fails() {
    local name=$1 dir=$2 reason=$3
    press Up Return 7 Return 9 9 Return Return ctrl+s
    check "$name: reported" dismiss_message_box "Save Failed"
    sleep 0.3
    check "$name: the editor keeps running" kill -0 "$EDITOR_PID"
    check "$name: the reason is given" stderr_has "$dir" "$reason"
    check "$name: Profile.dat unchanged" same_file "$SCRATCH/$name.orig" "$dir/Profile.dat"
    check "$name: no temporary file" no_temporary_files "$dir"
}

echo "== a save failing half-way (file-size limit)"
dir=$(new_game_dir size-limit)
cp "$dir/Profile.dat" "$SCRATCH/size-limit.orig"
(ulimit -f 1; start_editor "$dir"; save_fails size-limit "$dir" "too large"
 press "${LEAVE_FROM_HEALTH[@]}"; wait_for_exit 10; check "size-limit: Don't Save ends with 0" status_is 0
 exit "$FAILURES")
FAILURES=$((FAILURES + $?))

echo "== a save onto a full file system"
full="$SCRATCH/full"
mkdir -p "$full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
    dir=$(new_game_dir full/game)
    cp "$dir/Profile.dat" "$SCRATCH/full-disk.orig"
    head -c 1048576 /dev/zero >"$full/filler" 2>/dev/null
    EDITOR_LOG="$SCRATCH/full-disk" start_editor "$dir"
    EDITOR_LOG="$SCRATCH/full-disk"  # its messages cannot go onto the full disk
    save_fails full-disk "$dir" "No space left"
    rm "$full/filler"
    press ctrl+s
    check "full-disk: after freeing space, the save goes through" byte_is "$dir/Profile.dat" 32 7
    check "full-disk: ... with its backup" same_file "$SCRATCH/full-disk.orig" "$dir/Profile.dat.bak"
    press "${LEAVE_FROM_HEALTH[@]}"
    wait_for_exit 10
    check "full-disk: ends with 0" status_is 0
    unset EDITOR_LOG
    umount "$full"
else
    skip_case "mounting a small file system needs root"
fi

finish
