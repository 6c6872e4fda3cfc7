#!/usr/bin/env bash
# Builds Vellomar and starts it in GAME_DIR, or in a demo game directory.
#   ./run.sh [GAME_DIR]
# Without a display it shows a scripted edit in a virtual X server instead,
# on a scratch copy of the game directory.
set -euo pipefail
game_dir=""
if [ $# -gt 0 ]; then
    [ -d "$1" ] || { echo "run.sh: $1 is not a folder" >&2; exit 2; }
    game_dir=$(realpath "$1")  # before the cd below, so a relative path works
fi
cd "$(dirname "$0")"
root=$(pwd)

packages=(build)
[ -n "${DISPLAY:-}" ] || packages+=(headless)
tools/ensure-packages.sh "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELLOMAR_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
echo "Built build/vellomar"

if [ -z "$game_dir" ]; then
    game_dir=build/demo-game
    rm -rf "$game_dir"
    build/make_game_dir "$game_dir"
    echo "Made a demo game directory in $game_dir"
fi

if [ -n "${DISPLAY:-}" ]; then
    cd "$game_dir"
    exec "$root/build/vellomar"
fi
echo "No display: running a scripted edit in a virtual X server instead."
exec tools/headless-demo.sh build/vellomar "$game_dir" build/screenshot.png
