#!/usr/bin/env bash
# The editor refuses to run where the game's files are missing or wrong: a
# message box, status 0, nothing written.
source "$(dirname "$0")/common.sh"
start_virtual_display

expect_refusal() {
    local name=$1 caption=$2 directory=$3
    local before
    before=$(cd "$directory" && find . -type f ! -name '.editor.*' -exec md5sum {} + | sort)
    (cd "$directory" && exec env SDL_AUDIODRIVER=dummy "$VELLOMAR" >.editor.out 2>.editor.err) &
    EDITOR_PID=$!
    check "$name: the box \"$caption\" appears and is dismissed" dismiss_message_box "$caption"
    wait_for_exit 10
    check "$name: status 0" status_is 0
    check "$name: the message names the problem" stderr_has "$directory" "$caption"
    check "$name: nothing written" [ "$before" = "$(cd "$directory" && find . -type f ! -name '.editor.*' -exec md5sum {} + | sort)" ]
}

dir=$(new_game_dir no-profile); rm "$dir/Profile.dat"
expect_refusal "no Profile.dat" "Profile.dat Not Found" "$dir"

dir=$(new_game_dir no-text); rm "$dir/data/armsitem.tsc"
expect_refusal "no game text" "Cannot Find CaveStory" "$dir"

dir=$(new_game_dir short-text); "$MAKE_GAME_DIR" --text "$dir/data/armsitem.tsc" 9304
expect_refusal "a game text one character short" "ERROR" "$dir"

finish
