#!/usr/bin/env bash
# A save on a FAT file system mounted by the kernel's own vfat, as a player
# whose USB stick or shared partition holds the game: needs root and a kernel
# with vfat, and is reported skipped elsewhere.
source "$(dirname "$0")/common.sh"
start_virtual_display
use_another_player
cp "$MAKE_GAME_DIR" "$PLAYER_BIN/make_game_dir"
source "$(dirname "$0")/whole_save_cases.sh"

if [ "$(id -u)" -eq 0 ] && grep -qw vfat /proc/filesystems; then
    fat_case vfat "mount -t vfat -o loop,uid=65534,gid=65534 \"\$image\" \"\$mnt\"" "umount \"\$mnt\""
else
    skip_case "this kernel has no vfat, or the tests do not run as root"
fi

finish
