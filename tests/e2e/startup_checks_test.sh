#!/usr/bin/env bash
# The editor refuses to run where the game's files are missing or wrong: a
# message box, status 1, nothing written.
source "$(dirname "$0")/common.sh"
start_virtual_display

dir=$(new_game_dir no-profile); rm "$dir/Profile.dat"
expect_refusal "no Profile.dat" "Profile.dat Not Found" "$dir"

dir=$(new_game_dir no-text); rm "$dir/data/armsitem.tsc"
expect_refusal "no game text" "Cannot Find CaveStory" "$dir"

dir=$(new_game_dir short-text); "$MAKE_GAME_DIR" --text "$dir/data/armsitem.tsc" 9304
expect_refusal "a game text one character short" "ERROR" "$dir"

finish
