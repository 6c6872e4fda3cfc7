#!/usr/bin/env bash
# The scripted demo that ./run.sh shows without a display: it ends with 0 and
# prints the changed byte, leaves the player's folder exactly as it was, and
# leaves no process or scratch folder behind, also when interrupted.
source "$(dirname "$0")/common.sh"
demo="$(dirname "$0")/../../tools/headless-demo.sh"

# A fingerprint of everything in a folder: names, types, modes, sizes,
# modification times and contents.
fingerprint() {
    (cd "$1" && find . -printf '%p %y %m %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort)
}
demo_scratch_folders() { find /tmp -maxdepth 1 -name 'vellomar-demo-*' | sort; }

# run_demo DIR: the demo in a session of its own, so that everything it
# starts can be found afterwards; sets SESSION.
run_demo() {
    env -u DISPLAY setsid bash -c 'echo $$ >"$0"; exec "$@"' "$SCRATCH/session" \
        "$demo" "$VELLOMAR" "$1" "$SCRATCH/demo.png" >"$SCRATCH/demo.out" 2>"$SCRATCH/demo.err" &
    DEMO_PID=$!
    wait_until 10 [ -s "$SCRATCH/session" ]
    SESSION=$(cat "$SCRATCH/session")
    rm "$SCRATCH/session"
}
session_is_empty() { ! pgrep -s "$SESSION" >/dev/null; }
# A helper the script was running when it was stopped may take a moment to
# go; anything still there after five seconds was left behind.
nothing_left_in_session() { wait_until 5 session_is_empty || ! pgrep -a -s "$SESSION" >&2; }

echo "== the demo on a game folder"
dir=$(new_game_dir player)
ln -s Profile.dat "$dir/linked.dat"
before=$(fingerprint "$dir")
scratch_before=$(demo_scratch_folders)
run_demo "$dir"
wait "$DEMO_PID"
check "ends with 0" [ $? -eq 0 ]
check "prints the changed byte" grep -qF "88: 10 -> 25" "$SCRATCH/demo.out"
check "writes the screenshot" [ -s "$SCRATCH/demo.png" ]
check "the folder is unchanged, with no new files" [ "$before" = "$(fingerprint "$dir")" ]
check "no X server or editor is left running" nothing_left_in_session
check "no scratch folder is left" [ "$scratch_before" = "$(demo_scratch_folders)" ]

echo "== Ctrl+C while the editor runs"
run_demo "$dir"
editor_in_session() { pgrep -s "$SESSION" -x vellomar >/dev/null; }
wait_until 10 editor_in_session
sleep 0.5
kill -INT -- "-$SESSION"
wait "$DEMO_PID"
check "interrupted: ends with a failure status" [ $? -ne 0 ]
check "interrupted: no X server or editor is left running" nothing_left_in_session
check "interrupted: the folder is unchanged" [ "$before" = "$(fingerprint "$dir")" ]
check "interrupted: no scratch folder is left" [ "$scratch_before" = "$(demo_scratch_folders)" ]

finish
