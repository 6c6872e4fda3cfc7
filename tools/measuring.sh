# What tools/measure-program.sh and tools/measure-scripts.sh share: the
# Release tree with the benchmarks, a scratch folder and a virtual X server;
# starting a program with the frame probe (libframe_probe.so stamps its
# first glXSwapBuffers), reading when its first frame came, and summing
# figures up. Sourced from the project's root.
source tools/x11-driver.sh

# start_measuring NAME: builds $bench (set by the caller), makes the scratch
# folder $work (/tmp/vellomar-NAME-XXXXXX) and starts the virtual X server.
# Every program started with launch dies with the script, also on failure
# and Ctrl+C, and $work goes with it.
start_measuring() {
    tools/ensure-packages.sh build headless bench
    echo "Building the Release tree with the benchmarks in build/bench..."
    cmake -S . -B "$bench" -DCMAKE_BUILD_TYPE=Release -DVELLOMAR_TESTS=OFF -DVELLOMAR_BENCHMARKS=ON >/dev/null
    cmake --build "$bench" -j "$(nproc)" >/dev/null
    work=$(mktemp -d "/tmp/vellomar-$1-XXXXXX")
    started=()
    at_exit stop_measuring
    start_virtual_display
    export SDL_AUDIODRIVER=dummy
}
stop_measuring() {
    local pid
    for pid in "${started[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}

# The median, and the range, of the figures on standard input.
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
range() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%s to %s", lo, hi}'; }

# The frame probe's file: first-swap time (ns since the epoch) and swap count.
probe_first() { od -An -tu8 -w8 -N8 "$1" 2>/dev/null | tr -d ' ' || true; }
probe_count() { od -An -tu8 -w8 -j8 -N8 "$1" 2>/dev/null | tr -d ' ' || true; }
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# launch NAME DIRECTORY PROGRAM...: starts the program in DIRECTORY with the
# frame probe; sets PID, PROBE and START_US.
launch() {
    local name=$1 directory=$2
    shift 2
    PROBE=$work/$name.probe
    rm -f "$PROBE"
    START_US=$(now_us)
    (cd "$directory" && exec env FRAME_PROBE_FILE="$PROBE" LD_PRELOAD="$bench/libframe_probe.so" "$@" \
        >"$work/$name.out" 2>"$work/$name.err") &
    PID=$!
    started+=("$PID")
}

# Waits up to 10 s for the first frame; prints the start-up time in ms.
first_frame_ms() {
    local first="" tries=0
    while [ "$tries" -lt 2000 ]; do
        first=$(probe_first "$PROBE")
        if [ -n "$first" ] && [ "$first" != 0 ]; then
            awk -v f="$first" -v s="$START_US" 'BEGIN { printf "%.1f", (f / 1000 - s) / 1000 }'
            return 0
        fi
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.005
        tries=$((tries + 1))
    done
    echo "no frame from $PID" >&2
    return 1
}

# SIGKILL, so that nothing of a measured program outlives its measurement.
finish() {
    kill -KILL "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
}
