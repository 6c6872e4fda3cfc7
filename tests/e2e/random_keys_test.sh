#!/usr/bin/env bash
# Random sessions with the real editor: random saves, a few hundred random
# real key events each, the window title after every key and every save
# checked against the model of the editor, and the end through the exit
# prompt with status 0 (XTEST_SESSION does the work). VELLOMAR_E2E_SEEDS and
# VELLOMAR_E2E_KEYS make a run longer or shorter.
source "$(dirname "$0")/common.sh"
start_virtual_display

seeds=${VELLOMAR_E2E_SEEDS:-3}
keys=${VELLOMAR_E2E_KEYS:-250}
for seed in $(seq 1 "$seeds"); do
    echo "== seed $seed"
    dir=$(new_game_dir "seed-$seed")
    check "seed $seed: $keys keys, every title and save as the model says" \
        env SDL_AUDIODRIVER=dummy "$XTEST_SESSION" "$VELLOMAR" "$dir" "$seed" "$keys"
    check "seed $seed: no temporary file is left" no_temporary_files "$dir"
done

finish
