#!/usr/bin/env bash
# Where a save goes in the folder layouts players have: a folder that refuses
# new files, a save the player may not write, hard links, a backup that cannot
# be made, signals in the middle of a save, temporary files a killed editor
# left, FIFOs in place of the game's files, and a very long path.
source "$(dirname "$0")/common.sh"
start_virtual_display
use_another_player

# Starts the editor in DIR as the player; its messages go to $SCRATCH/NAME.*.
start_as_player() {
    local name=$1 dir=$2
    EDITOR_LOG="$SCRATCH/$name"
    RUN_AS=$AS_PLAYER EDITOR_ENV="SDL_AUDIODRIVER=dummy ${PRELOAD:+LD_PRELOAD=$PRELOAD \
        ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0} \
        ${SLOW_SECONDS:+VELLOMAR_SLOW_FSYNC_SECONDS=$SLOW_SECONDS}" start_editor "$dir" "$PLAYER_BIN/vellomar"
}

inode_of() { stat -c %i "$1"; }
owner_and_mode() { stat -c '%u %a' "$1"; }
no_box() { [ -z "$(find_message_box "$1")" ]; }
no_failure_told() { ! grep -q "^Save Failed:" "$1"; }
some_temporary_file() { [ -n "$(temporary_files "$1")" ]; }
whole_save() { same_file "$1" "$2" || { health_saved "$2" && only_bytes_differ "$1" "$2" 28 32; }; }

# save_case NAME FOLDER_MODE FILE_MODE SETUP BOX SAVED ROUTE
#   SETUP  commands run on $dir before the editor starts
#   BOX    the caption of the box the save shows, or "-"
#   SAVED  yes: Profile.dat holds the edit; no: it is as it was
#   ROUTE  same-inode (written in place) or new-inode (renamed over)
save_case() {
    local name=$1 folder_mode=$2 file_mode=$3 setup=$4 box=$5 saved=$6 route=$7
    echo "== $name"
    local dir
    dir=$(new_game_dir "$name")
    eval "$setup"
    chmod "$file_mode" "$dir/Profile.dat"
    chmod "$folder_mode" "$dir"
    cp "$dir/Profile.dat" "$SCRATCH/$name.before"
    local inode owner
    inode=$(inode_of "$dir/Profile.dat")
    owner=$(owner_and_mode "$dir/Profile.dat")

    start_as_player "$name" "$dir"
    press "${EDIT_HEALTH[@]}" ctrl+s
    if [ "$box" != - ]; then
        check "$name: the box \"$box\" appears" dismiss_message_box "$box"
    fi
    # Only a save that is made shows that no failure is still to come.
    if [ "$saved" = yes ]; then
        check "$name: the save is made" wait_until 10 health_saved "$dir/Profile.dat"
    fi
    sleep 0.3
    check "$name: no other box" no_box "Save Failed"
    if [ "$saved" = yes ]; then
        check "$name: no failure is told" no_failure_told "$EDITOR_LOG.err"
    fi
    press "${LEAVE_FROM_HEALTH[@]}"
    wait_for_exit 10
    check "$name: the editor ends with 0" status_is 0
    if [ "$saved" = yes ]; then
        check "$name: Profile.dat holds the edit" health_saved "$dir/Profile.dat"
        check "$name: ... and nothing else changed" only_bytes_differ "$SCRATCH/$name.before" "$dir/Profile.dat" 28 32
    else
        check "$name: Profile.dat is as it was" same_file "$SCRATCH/$name.before" "$dir/Profile.dat"
    fi
    if [ "$route" = same-inode ]; then
        check "$name: the same file (inode) as before" [ "$(inode_of "$dir/Profile.dat")" = "$inode" ]
        check "$name: owner and mode as before" [ "$(owner_and_mode "$dir/Profile.dat")" = "$owner" ]
    else
        check "$name: renamed over the old file (new inode)" [ "$(inode_of "$dir/Profile.dat")" != "$inode" ]
        check "$name: mode as before" [ "$(stat -c %a "$dir/Profile.dat")" = "${owner#* }" ]
    fi
    check "$name: no temporary file is left" no_temporary_files "$dir"
    chmod 755 "$dir"
    CASE_DIR=$dir
}

# Layouts. When the tests run as root, the game folder and save belong to
# root and the player is another user.
save_case "folder-not-writable" 755 666 '' "No Backup Kept" yes same-inode
check "folder-not-writable: no backup could be made" [ ! -e "$CASE_DIR/Profile.dat.bak" ]
check "folder-not-writable: the message says why" grep -q "Permission denied" "$SCRATCH/folder-not-writable.err"

save_case "backup-is-a-folder" 777 666 'mkdir "$dir/Profile.dat.bak"' "No Backup Kept" yes new-inode
check "backup-is-a-folder: the folder is still there" [ -d "$CASE_DIR/Profile.dat.bak" ]

save_case "file-not-writable" 777 644 '' "Save Failed" no same-inode
check "file-not-writable: the reason is given" grep -q "read-only" "$SCRATCH/file-not-writable.err"
check "file-not-writable: no backup either" [ ! -e "$CASE_DIR/Profile.dat.bak" ]

save_case "hard-linked" 777 666 'ln "$dir/Profile.dat" "$dir/slot1.dat"' - yes same-inode
check "hard-linked: the second name shows the edit too" health_saved "$CASE_DIR/slot1.dat"
check "hard-linked: the backup holds the file as it was" same_file "$SCRATCH/hard-linked.before" "$CASE_DIR/Profile.dat.bak"

save_case "ordinary" 777 666 'setfattr -n user.note -v kept "$dir/Profile.dat"' - yes new-inode
check "ordinary: the backup holds the file as it was" same_file "$SCRATCH/ordinary.before" "$CASE_DIR/Profile.dat.bak"
check "ordinary: extended attributes are kept" [ "$(getfattr --only-values -n user.note "$CASE_DIR/Profile.dat" 2>/dev/null)" = kept ]

# Signals while a save is being written: fsync takes 3 seconds, and the
# signal comes once the temporary file exists.
signal_case() {
    local name=$1 signals=$2
    echo "== $name"
    local dir
    dir=$(new_game_dir "$name")
    chmod 777 "$dir"
    chmod 666 "$dir/Profile.dat"
    cp "$dir/Profile.dat" "$SCRATCH/$name.before"
    PRELOAD="$PLAYER_BIN/$(basename "$SLOW_FSYNC")" SLOW_SECONDS=3 start_as_player "$name" "$dir"
    press "${EDIT_HEALTH[@]}" ctrl+s
    check "$name: the save is under way (a temporary file exists)" wait_until 5 some_temporary_file "$dir"
    local signal
    for signal in $signals; do kill -s "$signal" "$EDITOR_PID"; sleep 0.2; done
    wait_for_exit 15
    check "$name: the editor ended by the signal" [ "$EDITOR_STATUS" -gt 128 ]
    check "$name: no temporary file is left" no_temporary_files "$dir"
    check "$name: Profile.dat is whole: the old file or the saved one" whole_save "$SCRATCH/$name.before" "$dir/Profile.dat"
    SIGNAL_DIR=$dir
}
signal_case "sigterm-once" TERM
check "sigterm-once: the save under way was finished first" health_saved "$SIGNAL_DIR/Profile.dat"
signal_case "sigterm-twice" "TERM TERM"
check "sigterm-twice: the second signal ends it at once, the file as it was" \
    same_file "$SCRATCH/sigterm-twice.before" "$SIGNAL_DIR/Profile.dat"
signal_case "sighup" HUP
signal_case "sigint" INT

# A message box is shown by a process of its own: when a signal ends the
# editor while one is open, the box and the editor's window go with it.
for signal in TERM INT; do
    name="box-then-sig$signal"
    echo "== $name"
    dir=$(new_game_dir "$name")
    chmod 444 "$dir/Profile.dat"
    EDITOR_LOG="$SCRATCH/$name" start_editor "$dir"
    press ctrl+s
    check "$name: the refusal is shown" wait_until 10 message_box_shown "Save Failed"
    box_process=$(pgrep -P "$EDITOR_PID" | head -n 1)
    check "$name: the box has a process of its own" [ -n "$box_process" ]
    kill -s "$signal" "$EDITOR_PID"
    wait_for_exit 10
    check "$name: the editor ended by the signal" [ "$EDITOR_STATUS" -gt 128 ]
    check "$name: the box closed with it" wait_until 5 no_box "Save Failed"
    no_editor_window() { ! xwininfo -id "$EDITOR_WINDOW" >/dev/null 2>&1; }
    check "$name: so did the editor's window" wait_until 5 no_editor_window
    box_gone() { ! kill -0 "$box_process" 2>/dev/null; }
    check "$name: no process of the box is left" wait_until 5 box_gone
done

echo "== temporary files a killed editor left"
dir=$(new_game_dir stale)
stale=(.vellomar-Profile.dat.Ab3dE9 .vellomar-Profile.dat.bak.x1Y2z3)
kept=(.vellomar-Profile.dat.too-long-name .vellomar-Other.dat.Ab3dE9 Profile.dat.Ab3dE9 .vellomar-Profile.dat.Ab-dE9)
for name in "${stale[@]}" "${kept[@]}"; do cp "$dir/Profile.dat" "$dir/$name"; done
mkdir "$dir/.vellomar-Profile.dat.Dir123"
start_editor "$dir"
press "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "stale: the editor ends with 0" status_is 0
for name in "${stale[@]}"; do check "stale: $name is removed" [ ! -e "$dir/$name" ]; done
for name in "${kept[@]}" .vellomar-Profile.dat.Dir123; do check "stale: $name is kept" [ -e "$dir/$name" ]; done

echo "== FIFOs in place of the game's files"
fifo_case() {
    local name=$1 file=$2 caption=$3
    local dir
    dir=$(new_game_dir "$name")
    rm "$dir/$file"
    mkfifo "$dir/$file"
    local started
    started=$(date +%s%N)
    launch_editor "$dir"
    check "$name: the box \"$caption\" appears" dismiss_message_box "$caption"
    local elapsed_ms=$((($(date +%s%N) - started) / 1000000))
    echo "  the box appeared after about $elapsed_ms ms"
    check "$name: at once, not after a hang" [ "$elapsed_ms" -lt 3000 ]
    wait_for_exit 10
    check "$name: status 1" status_is 1
    check "$name: the FIFO is still there" [ -p "$dir/$file" ]
}
fifo_case fifo-profile Profile.dat "Profile.dat Not Found"
fifo_case fifo-text data/armsitem.tsc "Cannot Find CaveStory"

echo "== a save path of about 4000 characters"
deep="$SCRATCH/long"
component=$(printf 'd%.0s' $(seq 1 200))
while [ ${#deep} -lt 3850 ]; do deep="$deep/$component"; done
mkdir -p "$deep"
"$MAKE_GAME_DIR" "$deep/game" 2>/dev/null || (cd "$deep" && "$MAKE_GAME_DIR" game)
dir="$deep/game"
chmod 444 "$dir/Profile.dat"
EDITOR_LOG="$SCRATCH/long" start_editor "$dir"
press ctrl+s
check "long path: the refusal is shown" wait_until 10 message_box_shown "Save Failed"
box=$MESSAGE_BOX
if [ -n "$box" ]; then
    read -r box_x box_width < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ {x = $NF} /Width/ {w = $NF} END {print x, w}')
    echo "  the box is $box_width pixels wide at x = $box_x"
    box_fits() { [ "$box_x" -ge 0 ] && [ $((box_x + box_width)) -le 1024 ]; }
    check "long path: the box fits on the 1024-pixel screen" box_fits
    xdotool key --window "$box" Return 2>/dev/null
fi
check "long path: stderr has the whole path" grep -qF "$dir/Profile.dat" "$SCRATCH/long.err"
press "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "long path: the editor ends with 0" status_is 0

finish
