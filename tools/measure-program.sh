#!/usr/bin/env bash
# Measures the editor against reference_loop, a GLUT program that draws the
# editor's busy screen with the GL calls of the original design (every
# picture through glDrawPixels, every letter through glutBitmapCharacter,
# every frame drawn whole) and nothing else, and prints one table:
# figure | editor | reference | editor / reference | goal | met?
#
#   tools/measure-program.sh        (about 5 minutes once built)
#
# Builds a Release tree with the benchmarks in build/bench and runs everything
# under its own Xvfb, where Mesa's llvmpipe renders. The editor runs with
# SDL_AUDIODRIVER=dummy: its sound cues open an output device at start-up,
# and the measuring machine has none. How each figure is taken:
#   drawing calls        the preloaded libgl_census.so lists the GL calls of
#                        frame_benchmark's frames: a busy frame (drawn after a
#                        key) and a tick with nothing changed
#   busy and bare frame  frame_benchmark (Google Benchmark: the editor's own
#                        drawFrame after a key, then glFinish, in a real
#                        window) and reference_loop --frames, in alternating
#                        rounds; the median round
#   instructions         callgrind, counting only inside busyFrameFinished of
#                        frame_benchmark --busy-frames and of reference_loop
#                        --busy-frames (each after ten uncounted frames that
#                        compile the rasteriser's shaders), with llvmpipe
#                        rasterising on the calling thread (LP_NUM_THREADS=0)
#                        so that its work is counted too; per frame
#   start-up             from just before the program is started to the return
#                        of its first glXSwapBuffers, stamped inside the program
#                        by the preloaded libframe_probe.so (microseconds; the
#                        frame has then been handed to the X server); median
#                        of several starts
#   idle CPU             utime + stime of the process from /proc/PID/stat over
#                        IDLE_SECONDS once its first frame is a second old, as
#                        % of one core; clock ticks of 10 ms, so 0.1 % over 10 s.
#                        Several starts, because the editor's figure has two
#                        levels (see "heap churn" in the table)
#   peak RSS             VmHWM from /proc/PID/status after the idle period
#   allocations          frame_benchmark's malloc and operator new wrappers;
#                        "program's code" = called from the editor's own code
# Environment: IDLE_SECONDS (10), IDLE_STARTS (3), STARTS (5), ROUNDS (5),
# COUNTED_FRAMES (10), and
# EDITOR_ENV, variables for the editor alone ("NAME=value ..."), to try a
# setting on the whole program without rebuilding it.
set -euo pipefail
export LC_ALL=C  # decimal points and sort order the awk and join below expect
cd "$(dirname "$0")/.."
root=$(pwd)
bench=$root/build/bench
IDLE_SECONDS=${IDLE_SECONDS:-10}
IDLE_STARTS=${IDLE_STARTS:-3}
STARTS=${STARTS:-5}
ROUNDS=${ROUNDS:-5}
COUNTED_FRAMES=${COUNTED_FRAMES:-10}
CHURN_FAULTS=2000  # minor page faults per second above which the heap is churning

source tools/measuring.sh
start_measuring measure

"$bench/make_game_dir" "$work/demo" >/dev/null
"$bench/frame_benchmark" --write-busy-game-dir "$work/busy"
# shellcheck disable=SC2206
editor=(env ${EDITOR_ENV:-} "$bench/vellomar")
reference=("$bench/reference_loop")
ticks_per_second=$(getconf CLK_TCK)

# field FILE "label": the number after "label: " on the line starting with it.
field() { awk -v key="$2" 'index($0, key) == 1 {sub(/^[^:]*: /, ""); print $1; exit}' "$1"; }
# A /proc stat file's fields after the command name: minflt is $8, utime $12, stime $13.
stat_fields() { sed 's/.*) //' "$1"; }
cpu_ticks() { stat_fields "$1" | awk '{print $12 + $13}'; }
minor_faults() { stat_fields "$1" | awk '{print $8}'; }

# --- the drawing calls of a busy frame and of an unchanged tick ---------------
echo "Listing the drawing calls of a busy frame and of an unchanged tick..."
GL_CENSUS_FILE=$work/census-busy LD_PRELOAD=$bench/libgl_census.so \
    "$bench/frame_benchmark" --busy-frames 20 >/dev/null 2>&1
GL_CENSUS_FILE=$work/census-cached LD_PRELOAD=$bench/libgl_census.so \
    "$bench/frame_benchmark" --benchmark_filter='^BM_CachedFrame/' --benchmark_min_time=0.05 >/dev/null 2>&1
GL_CENSUS_FILE=$work/census-reference LD_PRELOAD=$bench/libgl_census.so \
    "$bench/reference_loop" --busy-frames 20 >/dev/null
# The listing seen most often: the steady frame, not the first of a window.
usual_frame() {
    awk '/^== frame seen/ {n++; seen[n] = $4; next} {block[n] = block[n] $0 "\n"}
         END {best = 1; for (i in seen) if (seen[i] + 0 > seen[best] + 0) best = i; printf "%s", block[best]}' "$1"
}
usual_frame "$work/census-busy" >"$work/calls-busy"
usual_frame "$work/census-cached" >"$work/calls-cached"
usual_frame "$work/census-reference" >"$work/calls-reference"
# calls FILE PATTERN: how many calls of the listing's lines matching PATTERN.
calls() { awk -v pattern="$2" '$0 ~ pattern {n += $NF} END {print n + 0}' "$1"; }
busy_quads=$(calls "$work/calls-busy" "glBegin GL_QUADS")
busy_pixels=$(calls "$work/calls-busy" "glDrawPixels|glBitmap|glutBitmapCharacter")
busy_uploads=$(calls "$work/calls-busy" "glTexImage2D|glTexSubImage2D|glReadPixels")
busy_copies=$(calls "$work/calls-busy" "glBlitFramebuffer")
cached_drawing=$(calls "$work/calls-cached" "glBegin|glDrawPixels|glBitmap|glutBitmapCharacter|glTexImage2D|glTexSubImage2D|glClear")
cached_copies=$(calls "$work/calls-cached" "glBlitFramebuffer")
reference_pictures=$(calls "$work/calls-reference" "glDrawPixels")
reference_characters=$(calls "$work/calls-reference" "glutBitmapCharacter")

# --- instructions per busy frame, under callgrind ------------------------------
echo "Counting the instructions of $COUNTED_FRAMES busy frames of each under callgrind..."
# counted_instructions PROGRAM: instructions per frame inside busyFrameFinished.
counted_instructions() {
    LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect='*busyFrameFinished*' \
        --callgrind-out-file="$work/callgrind.out" "$1" --busy-frames "$COUNTED_FRAMES" 2>&1 >/dev/null |
        awk -v n="$COUNTED_FRAMES" '/Collected :/ {printf "%.2f", $NF / n / 1e6}'
}
instructions_editor=$(counted_instructions "$bench/frame_benchmark")
instructions_reference=$(counted_instructions "$bench/reference_loop")

# --- busy and bare frame, in alternating rounds --------------------------------
echo "Timing busy, unchanged and bare frames ($ROUNDS rounds of reference_loop and frame_benchmark)..."
: >"$work/rounds"
for round in $(seq 1 "$ROUNDS"); do
    "$bench/reference_loop" --frames 250 >"$work/reference-$round.txt"
    "$bench/frame_benchmark" --benchmark_filter='^BM_(Bare|Busy|Cached)Frame/' --benchmark_min_time=0.25 \
        >"$work/editor-$round.txt" 2>/dev/null
    read -r busy bare < <(sed -n 's/^busy\/bare ratio: [0-9.]* (BM_BusyFrame \([0-9.]*\) ms, BM_BareFrame \([0-9.]*\) ms)/\1 \2/p' \
        "$work/editor-$round.txt")
    cached=$(awk '$1 ~ /^BM_CachedFrame\// {printf "%.3f", $2 / 1000}' "$work/editor-$round.txt")
    ref_busy=$(field "$work/reference-$round.txt" "reference busy frame")
    ref_bare=$(field "$work/reference-$round.txt" "reference bare frame")
    echo "$busy $bare $cached $ref_busy $ref_bare $(awk -v a="$busy" -v b="$ref_busy" 'BEGIN {printf "%.3f", a / b}')" \
        >>"$work/rounds"
done
pick() { awk -v c="$1" '{print $c}' "$work/rounds" | median; }
busy_editor=$(pick 1); bare_editor=$(pick 2); cached_editor=$(pick 3); busy_reference=$(pick 4); bare_reference=$(pick 5)
busy_vs_reference=$(pick 6)

# --- start-up to first frame ---------------------------------------------------
echo "Timing start-up to the first frame ($STARTS starts of each, after one not counted)..."
: >"$work/startup-editor"
: >"$work/startup-reference"
for run in $(seq 0 "$STARTS"); do
    launch editor "$work/demo" "${editor[@]}"
    ms=$(first_frame_ms) || ms=""
    finish
    [ "$run" -gt 0 ] && [ -n "$ms" ] && echo "$ms" >>"$work/startup-editor"
    launch reference "$work" "${reference[@]}"
    ms=$(first_frame_ms) || ms=""
    finish
    [ "$run" -gt 0 ] && [ -n "$ms" ] && echo "$ms" >>"$work/startup-reference"
done
startup_editor=$(median <"$work/startup-editor")
startup_reference=$(median <"$work/startup-reference")

# --- idle CPU, faults, frame rate, X server CPU and peak memory ----------------
# measure_idle SCENARIO START: measures the running $PID for IDLE_SECONDS and
# appends "cpu% xserver-cpu% frames/s minor-faults/s VmHWM-kB" to
# SCENARIO.idle and the CPU by thread to SCENARIO.threads.
measure_idle() {
    local scenario=$1 start=$2 task
    declare -A thread0
    for task in /proc/"$PID"/task/*; do thread0[$task]=$(cpu_ticks "$task/stat"); done
    local t0 x0 f0 m0 s0 t1 x1 f1 m1 s1 hwm
    t0=$(cpu_ticks /proc/"$PID"/stat); x0=$(cpu_ticks /proc/"$XVFB_PID"/stat)
    f0=$(probe_count "$PROBE"); m0=$(minor_faults /proc/"$PID"/stat); s0=$EPOCHREALTIME
    sleep "$IDLE_SECONDS"
    t1=$(cpu_ticks /proc/"$PID"/stat); x1=$(cpu_ticks /proc/"$XVFB_PID"/stat)
    f1=$(probe_count "$PROBE"); m1=$(minor_faults /proc/"$PID"/stat); s1=$EPOCHREALTIME
    hwm=$(awk '/^VmHWM:/ {print $2}' /proc/"$PID"/status)
    awk -v t="$((t1 - t0))" -v x="$((x1 - x0))" -v f="$((f1 - f0))" -v m="$((m1 - m0))" -v s0="$s0" -v s1="$s1" \
        -v hz="$ticks_per_second" -v hwm="$hwm" \
        'BEGIN { d = s1 - s0; printf "%.1f %.1f %.1f %.0f %d\n", 100 * t / hz / d, 100 * x / hz / d, f / d, m / d, hwm }' \
        >>"$work/$scenario.idle"
    {
        printf '  %-14s start %d: ' "$scenario" "$start"
        for task in /proc/"$PID"/task/*; do
            [ -n "${thread0[$task]:-}" ] || continue
            echo "$(tr ' ' _ <"$task/comm") $(($(cpu_ticks "$task/stat") - thread0[$task]))"
        done | awk -v hz="$ticks_per_second" -v d="$IDLE_SECONDS" \
            '{c[$1] += $2} END {for (n in c) printf "%s %.1f%%, ", n, 100 * c[n] / hz / d}' | sed 's/, $//'
        echo
    } >>"$work/threads"
}

# idle_runs SCENARIO DIRECTORY KEYS PROGRAM...: IDLE_STARTS starts, each
# measured once the first frame is a second old (after KEYS, if any).
idle_runs() {
    local scenario=$1 directory=$2 keys=$3 start window
    shift 3
    for start in $(seq 1 "$IDLE_STARTS"); do
        launch "$scenario" "$directory" "$@"
        first_frame_ms >/dev/null
        if [ -n "$keys" ]; then
            window=$(xdotool search --pid "$PID" --name '^Vellomar$' | head -n 1)
            # shellcheck disable=SC2086
            xdotool key --window "$window" --delay 60 $keys 2>/dev/null
        fi
        sleep 1
        measure_idle "$scenario" "$start"
        finish
    done
}

echo "Idle, $IDLE_STARTS starts x ${IDLE_SECONDS}s each: the editor on the demo save..."
idle_runs editor-demo "$work/demo" "" "${editor[@]}"
echo "Idle, $IDLE_STARTS starts x ${IDLE_SECONDS}s each: the editor on the busy screen (form opened by keys)..."
idle_runs editor-busy "$work/busy" "Return Down Return Down" "${editor[@]}"
echo "Idle, $IDLE_STARTS starts x ${IDLE_SECONDS}s each: the reference loop..."
idle_runs reference "$work" "" "${reference[@]}"

# column SCENARIO N: the median of column N over the scenario's starts.
column() { awk -v c="$2" '{print $c}' "$work/$1.idle" | median; }
churning() { awk -v limit="$CHURN_FAULTS" '$4 > limit {n++} END {printf "%d of %d", n, NR}' "$work/$1.idle"; }

# --- the full benchmark, printed -----------------------------------------------
echo
echo "frame_benchmark, every benchmark (wall-clock times; CPU = the whole process):"
"$bench/frame_benchmark" --benchmark_min_time=0.2 2>&1 | tee "$work/full.txt"
# counter BENCHMARK NAME: a counter column of the benchmark's line.
counter() {
    awk -v name="$1/" -v column="$2" '
        $1 == "Benchmark" {for (i = 1; i <= NF; i++) header[i] = $i}
        index($1, name) == 1 {for (i = 1; i <= NF; i++) if (header[i] == column) {print $(i + 2); exit}}' "$work/full.txt"
}
own_allocations=$(counter BM_BusyFrame allocs_own)
all_allocations=$(counter BM_BusyFrame allocs_per_frame)
reference_allocations=$(field "$work/reference-1.txt" "reference allocations per busy frame")

# --- the table -------------------------------------------------------------------
yes_no() { if awk "BEGIN {exit !($1)}"; then echo yes; else echo NO; fi; }
row() { printf '| %-46s | %-15s | %-15s | %-9s | %-20s | %-4s |\n' "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
ms_to_s() { awk -v m="$1" 'BEGIN {printf "%.3f", m / 1000}'; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

cpu_demo=$(column editor-demo 1); cpu_busy=$(column editor-busy 1); cpu_ref=$(column reference 1)
hwm_demo=$(column editor-demo 5); hwm_busy=$(column editor-busy 5); hwm_ref=$(column reference 5)

echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(free -g | awk '/^Mem:/ {print $2}') GiB," \
    "Mesa $(dpkg-query -W -f='${Version}' libgl1-mesa-dri 2>/dev/null) llvmpipe under Xvfb, Linux $(uname -r), load $(cut -d' ' -f1-3 /proc/loadavg)"
[ -z "${EDITOR_ENV:-}" ] || echo "The editor ran with: $EDITOR_ENV"
echo "Busy frame: the editor $busy_quads quads from its textures and $busy_copies copies," \
    "$busy_pixels glDrawPixels or bitmap calls and $busy_uploads uploads or read-backs;" \
    "the reference $reference_pictures glDrawPixels and $reference_characters bitmap characters."
echo "Unchanged tick: $cached_copies copy to the window and $cached_drawing drawing calls."
echo
row "figure" "editor" "reference" "ratio" "goal" "met?"
row "----------------------------------------------" "---------------" "---------------" "---------" "--------------------" "----"
row "busy frame after a key, ms (median of $ROUNDS)" "$busy_editor" "$busy_reference" "$busy_vs_reference" \
    "<= 0.5 x reference" "$(yes_no "$busy_vs_reference <= 0.5")"
row "  instructions per busy frame, millions" "$instructions_editor" "$instructions_reference" \
    "$(ratio "$instructions_editor" "$instructions_reference")" "<= 0.5 x reference" \
    "$(yes_no "$instructions_editor <= 0.5 * $instructions_reference")"
row "  pictures and letters from textures" "$busy_pixels pixel calls" "" "" "none per frame" \
    "$(yes_no "$busy_pixels == 0 && $busy_uploads == 0")"
row "unchanged tick (copy, swap, finish), ms" "$cached_editor" "$busy_reference" \
    "$(ratio "$cached_editor" "$busy_reference")" "one copy, no drawing" \
    "$(yes_no "$cached_copies == 1 && $cached_drawing == 0")"
row "bare frame (clear, swap, finish), ms" "$bare_editor" "$bare_reference" "" "" ""
row "start-up to first frame, s (median of $STARTS)" "$(ms_to_s "$startup_editor")" "$(ms_to_s "$startup_reference")" \
    "$(ratio "$startup_editor" "$startup_reference")" "<= 0.25 s" "$(yes_no "$startup_editor <= 250")"
row "  range, ms" "$(range <"$work/startup-editor")" "$(range <"$work/startup-reference")" "" "" ""
row "idle CPU, % of one core, start screen" "$cpu_demo" "$cpu_ref" "$(ratio "$cpu_demo" "$cpu_ref")" \
    "<= 0.3 x reference" "$(yes_no "$cpu_demo <= 0.3 * $cpu_ref")"
row "idle CPU, % of one core, form open" "$cpu_busy" "$cpu_ref" "$(ratio "$cpu_busy" "$cpu_ref")" \
    "<= 0.3 x reference" "$(yes_no "$cpu_busy <= 0.3 * $cpu_ref")"
row "  CPU per idle frame, ms (start / form)" \
    "$(awk -v a="$cpu_demo" -v b="$(column editor-demo 3)" -v c="$cpu_busy" -v d="$(column editor-busy 3)" \
        'BEGIN {printf "%.2f / %.2f", 10 * a / b, 10 * c / d}')" \
    "$(awk -v a="$cpu_ref" -v b="$(column reference 3)" 'BEGIN {printf "%.2f", 10 * a / b}')" "" "" ""
row "  starts with heap churn (start / form)" "$(churning editor-demo) / $(churning editor-busy)" \
    "$(churning reference)" "" "" ""
row "  minor page faults per second (start / form)" "$(column editor-demo 4) / $(column editor-busy 4)" \
    "$(column reference 4)" "" "" ""
row "  frames per second (start / form)" "$(column editor-demo 3) / $(column editor-busy 3)" "$(column reference 3)" \
    "" "" ""
row "  X server CPU, % (start / form)" "$(column editor-demo 2) / $(column editor-busy 2)" "$(column reference 2)" \
    "" "" ""
row "peak RSS (VmHWM), MB (start / form)" "$(mb "$hwm_demo") / $(mb "$hwm_busy")" "$(mb "$hwm_ref")" "" \
    "<= reference + 15 MB" "$(yes_no "$hwm_demo <= $hwm_ref + 15360 && $hwm_busy <= $hwm_ref + 15360")"
row "allocations per busy frame, program's code" "$own_allocations" "0" "" "0" "$(yes_no "$own_allocations == 0")"
row "allocations per busy frame, all" "$all_allocations" "$reference_allocations" "" "" ""
echo
echo "Medians over the starts; the idle figures are for ${IDLE_STARTS} starts x ${IDLE_SECONDS} s. Heap churn: more than"
echo "$CHURN_FAULTS minor page faults a second, glibc handing the freed top of the heap back to the kernel"
echo "after every frame. Idle CPU by thread, each start:"
cat "$work/threads"
echo "Rounds (editor busy, bare, unchanged tick; reference busy, bare; editor / reference busy), ms:"
sed 's/^/  /' "$work/rounds"
