# Shared by whole_save_test.sh and vfat_test.sh: saves of a given size, what
# they hold after the health edit, and a save on a FAT file system.

# A save of SIZE bytes: the demo save, then a pattern of our own.
make_save() {
    local file=$1 size=$2
    "$MAKE_GAME_DIR" --profile "$file.head" 1540
    { head -c "$size" "$file.head"; seq -w 0 999999 | head -c $((size > 1540 ? size - 1540 : 0)); } >"$file"
    rm "$file.head"
}
# expected_after_health_edit ORIGINAL EXPECTED: the file padded to 1540 bytes,
# with the health of EDIT_HEALTH (30 of 60) in bytes 28 and 32.
expected_after_health_edit() {
    cp "$1" "$2"
    [ "$(stat -c %s "$2")" -ge 1540 ] || truncate -s 1540 "$2"
    printf '\x3c' | dd of="$2" bs=1 seek=28 conv=notrunc status=none
    printf '\x1e' | dd of="$2" bs=1 seek=32 conv=notrunc status=none
}

# fat_case NAME MOUNT UNMOUNT: a long save edited and saved on a FAT image
# mounted by MOUNT; a mount that fails here is a skipped case.
fat_case() {
    local name=$1 mount_command=$2 unmount_command=$3
    local image="$SCRATCH/$name.img" mnt="$SCRATCH/$name"
    truncate -s 8M "$image"
    mkfs.vfat "$image" >/dev/null
    mkdir -p "$mnt"
    chmod 666 "$image"
    chmod 777 "$mnt"
    if ! eval "$mount_command" >/dev/null 2>&1; then
        skip_case "$name cannot be mounted here"
        return 0
    fi
    local dir="$mnt/game"
    make_save "$SCRATCH/$name.before" 131104
    expected_after_health_edit "$SCRATCH/$name.before" "$SCRATCH/$name.expected"
    $AS_PLAYER "$PLAYER_BIN/make_game_dir" "$dir"
    # fusefat cannot grow a file it has written: the long save is made afresh.
    $AS_PLAYER rm "$dir/Profile.dat"
    $AS_PLAYER cp "$SCRATCH/$name.before" "$dir/Profile.dat"
    # Given as GAME_DIR: only the player may enter the mount.
    RUN_AS=$AS_PLAYER EDITOR_LOG="$SCRATCH/$name" start_editor "$SCRATCH" "$PLAYER_BIN/vellomar" "$dir"
    press "${EDIT_HEALTH[@]}" ctrl+s
    press "${LEAVE_FROM_HEALTH[@]}"
    wait_for_exit 10
    check "$name: ends with 0" status_is 0
    # Every box the editor shows is told on stderr too; it has ended, so a
    # failure of the save would be there by now.
    check "$name: no \"Save Failed\"" bash -c "! grep -q '^Save Failed:' '$SCRATCH/$name.err'"
    $AS_PLAYER cat "$dir/Profile.dat" >"$SCRATCH/$name.saved"
    $AS_PLAYER cat "$dir/Profile.dat.bak" >"$SCRATCH/$name.backup"
    check "$name: the save is whole, with the edit" same_file "$SCRATCH/$name.expected" "$SCRATCH/$name.saved"
    check "$name: the backup is the file as it was" same_file "$SCRATCH/$name.before" "$SCRATCH/$name.backup"
    check "$name: no temporary file" bash -c "[ -z \"\$($AS_PLAYER find '$dir' -name '.vellomar-*')\" ]"
    eval "$unmount_command"
}
