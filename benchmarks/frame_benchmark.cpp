// Times the editor's own frame, its drawing passes, start-up loading and
// saving, in a real 640 x 480 GLUT window opened by the program's own window
// code, and counts the heap allocations each frame makes.
//
//   frame_benchmark [--benchmark_... flags]
//   frame_benchmark --write-busy-game-dir DIR   writes the busy save and the
//                                               script file into DIR, and exits
//   frame_benchmark --busy-frames N             draws N busy frames, each as
//                                               after a key, and exits (for
//                                               counting instructions under
//                                               callgrind)
//
// Needs an X display (Xvfb is fine). All times are wall-clock: glFinish waits
// for Mesa's rasteriser threads, whose work a per-thread CPU clock would miss.
#include "app/frame.h"
#include "app/startup.h"
#include "app/window.h"
#include "benchmarks/alloc_counter.h"
#include "benchmarks/busy_screen.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "profile/profile_image.h"
#include "render/frame_cache.h"
#include "render/gl_state.h"
#include "render/panels.h"
#include "tools/temp_game_dir.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

// The sound cues open an output device before main runs; the benchmark never
// plays one, and without a sound device the program would end right there.
// This runs before any ordinary static constructor.
__attribute__((constructor(101))) static void silenceSound() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

namespace {

using alloc_counter::Counts;

// Allocations made inside glutSwapBuffers and inside glFinish, summed over the
// whole run, so each benchmark can tell them from those of its draw calls.
uint64_t swapAllocations = 0;
uint64_t finishAllocations = 0;

void finish() {
    const uint64_t before = alloc_counter::now().total;
    glFinish();
    finishAllocations += alloc_counter::now().total - before;
}

// Per-iteration allocation counters for one benchmark.
class AllocationTally {
public:
    AllocationTally() : start_(alloc_counter::now()), swap_(swapAllocations), finish_(finishAllocations) {}

    void report(benchmark::State& state) const {
        const Counts made = alloc_counter::now() - start_;
        const auto perFrame = [](uint64_t n) {
            return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
        };
        state.counters["allocs_per_frame"] = perFrame(made.total);
        state.counters["allocs_own"] = perFrame(made.own);
        state.counters["allocs_in_swap"] = perFrame(swapAllocations - swap_);
        state.counters["allocs_in_finish"] = perFrame(finishAllocations - finish_);
    }

private:
    Counts start_;
    uint64_t swap_;
    uint64_t finish_;
};

bool windowShown = false;
void noteShown() { windowShown = true; }
void drawNothing() {}

// The program's own window, mapped and showing before anything is timed.
bool openWindow() {
    int argc = 1;
    char name[] = "frame_benchmark";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    createMainWindow();
    glutReshapeFunc(applyViewport);
    glutDisplayFunc(noteShown);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // slow under callgrind
    while (!windowShown && std::chrono::steady_clock::now() < giveUp) {
        glutMainLoopEvent();
        usleep(5000);
    }
    glutDisplayFunc(drawNothing);
    applyViewport(WindowWidth, WindowHeight);
    return windowShown;
}

void BM_BareFrame(benchmark::State& state) {
    AllocationTally tally;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glutSwapBuffers();
        finish();
    }
    tally.report(state);
}

constexpr int WarmUpFrames = 10;

// The frame after a key: every key makes the cached pictures stale, so the
// whole screen is drawn offscreen, then copied to the window.
// Not inlined: callgrind counts the instructions spent inside it.
[[gnu::noinline]] void busyFrameFinished() {
    markFrameStale();
    drawFrame();
    finish();
}

void BM_BusyFrame(benchmark::State& state) {
    busy_screen::show();
    AllocationTally tally;
    for (auto _ : state) busyFrameFinished();
    tally.report(state);
}

// The same screen with the form closed: the weapon's description and the
// flashing slot frame are drawn instead of the form.
void BM_BusyFrameWithDescription(benchmark::State& state) {
    busy_screen::show(true);
    AllocationTally tally;
    for (auto _ : state) busyFrameFinished();
    tally.report(state);
    busy_screen::show();
}

// A timer tick with nothing changed: the busy screen's cached picture copied
// to the window.
void BM_CachedFrame(benchmark::State& state) {
    busy_screen::show();
    busyFrameFinished();
    AllocationTally tally;
    for (auto _ : state) {
        drawFrame();
        finish();
    }
    tally.report(state);
}

// The same tick in a window at scale 2: the cached picture copied twice its
// size. The copy may allocate nothing in the editor's code either.
void BM_CachedFrameAtScale2(benchmark::State& state) {
    busy_screen::show();
    busyFrameFinished();
    framePlacement = FramePlacement{2, 0, 0, 2 * WindowWidth, 2 * WindowHeight, true};
    AllocationTally tally;
    for (auto _ : state) {
        drawFrame();
        finish();
    }
    tally.report(state);
    framePlacement = FramePlacement{};
    glutReshapeWindow(WindowWidth, WindowHeight);
}

// The screen the editor opens on with the demo save (three weapons, six
// items, the first weapon's description), its highlight flashing as the
// 33 ms timer flips it: after the first two ticks, both pictures come from
// the cache.
void BM_StartupScreenFrame(benchmark::State& state) {
    {
        TempGameDir demo;
        fixtures::makeGameDirectory(demo.path());
        uiState = UiState{};
        loadEverything();
        AllocationTally tally;
        for (auto _ : state) {
            uiState.fastBlink = uiState.fastBlink ? 0 : 1;
            drawFrame();
            finish();
        }
        tally.report(state);
    }
    loadEverything();  // the busy save again, from the benchmark's own directory
    busy_screen::show();
}

// As in glutMainLoop, each frame is followed by one turn of freeglut's event
// loop, which carries out any window work the frame asked for.
void BM_BareFrameWithEventLoop(benchmark::State& state) {
    AllocationTally tally;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glutSwapBuffers();
        finish();
        glutMainLoopEvent();
    }
    tally.report(state);
}

void BM_BusyFrameWithEventLoop(benchmark::State& state) {
    busy_screen::show();
    AllocationTally tally;
    for (auto _ : state) {
        busyFrameFinished();
        glutMainLoopEvent();
    }
    tally.report(state);
}

// glutReshapeWindow to the size the window already has, then the event-loop
// turn that sends it to the X server; against BM_EventLoopTurn alone.
void BM_SameSizeReshape(benchmark::State& state) {
    AllocationTally tally;
    for (auto _ : state) {
        glutReshapeWindow(WindowWidth, WindowHeight);
        glutMainLoopEvent();
    }
    tally.report(state);
}

void BM_EventLoopTurn(benchmark::State& state) {
    AllocationTally tally;
    for (auto _ : state) glutMainLoopEvent();
    tally.report(state);
}

void BM_Panels(benchmark::State& state) {
    busy_screen::show();
    AllocationTally tally;
    for (auto _ : state) {
        drawUpperPanel(!uiState.chooserOpen);
        drawLowerPanel();
        finish();
    }
    tally.report(state);
}

void BM_WeaponPass(benchmark::State& state) {
    busy_screen::show();
    AllocationTally tally;
    for (auto _ : state) {
        drawWeaponPass(uiState);
        finish();
    }
    tally.report(state);
}

void BM_ItemPass(benchmark::State& state) {
    busy_screen::show();
    AllocationTally tally;
    for (auto _ : state) {
        drawItemPass(uiState);
        finish();
    }
    tally.report(state);
}

void BM_ItemChooser(benchmark::State& state) {
    busy_screen::show();
    ItemSlot& slot = itemSlots[uiState.selectedItemSlot];
    slot.choosing = 1;
    uiState.chooserOpen = 1;
    AllocationTally tally;
    for (auto _ : state) {
        slot.drawChooser(uiState);
        finish();
    }
    tally.report(state);
    busy_screen::show();
}

void BM_HealthBar(benchmark::State& state) {
    busy_screen::show();
    AllocationTally tally;
    for (auto _ : state) {
        healthEditor.drawBar(0);
        finish();
    }
    tally.report(state);
}

void BM_WeaponStatsForm(benchmark::State& state) {
    busy_screen::show();
    AllocationTally tally;
    for (auto _ : state) {
        weaponSlots[0].drawEditForm(uiState);
        finish();
    }
    tally.report(state);
}

void BM_StartupLoad(benchmark::State& state) {
    AllocationTally tally;
    for (auto _ : state) loadEverything();
    tally.report(state);
    busy_screen::show();
}

// Every save after the run's first: temporary file, fsync, rename, directory
// fsync.
void BM_SaveProfile(benchmark::State& state) {
    if (!saveProfile()) state.SkipWithError("the first save failed");
    for (auto _ : state) {
        if (!saveProfile()) state.SkipWithError("save failed");
    }
}

// The first save of a run also copies the file as it was to Profile.dat.bak,
// with its own fsyncs. Reloading (untimed) makes every save a first one.
void BM_SaveProfileFirstOfRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        loadProfile();
        state.ResumeTiming();
        if (!saveProfile()) state.SkipWithError("save failed");
    }
    busy_screen::show();
}

#define FRAME_BENCHMARK(name) BENCHMARK(name)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)
FRAME_BENCHMARK(BM_BareFrame);
FRAME_BENCHMARK(BM_BusyFrame);
FRAME_BENCHMARK(BM_BusyFrameWithDescription);
FRAME_BENCHMARK(BM_CachedFrame);
FRAME_BENCHMARK(BM_CachedFrameAtScale2);
FRAME_BENCHMARK(BM_StartupScreenFrame);
FRAME_BENCHMARK(BM_BareFrameWithEventLoop);
FRAME_BENCHMARK(BM_BusyFrameWithEventLoop);
FRAME_BENCHMARK(BM_SameSizeReshape);
FRAME_BENCHMARK(BM_EventLoopTurn);
FRAME_BENCHMARK(BM_Panels);
FRAME_BENCHMARK(BM_WeaponPass);
FRAME_BENCHMARK(BM_ItemPass);
FRAME_BENCHMARK(BM_ItemChooser);
FRAME_BENCHMARK(BM_HealthBar);
FRAME_BENCHMARK(BM_WeaponStatsForm);
FRAME_BENCHMARK(BM_StartupLoad);
FRAME_BENCHMARK(BM_SaveProfile);
FRAME_BENCHMARK(BM_SaveProfileFirstOfRun);

// The console report, remembering each benchmark's time (the median when
// repetitions were asked for) for the summary lines after it.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that scripts can read the report.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !medians_.count(name)))
                times_[name] = run.GetAdjustedRealTime();
            if (median) medians_[name] = true;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Microseconds, or a negative number when the benchmark did not run.
    double time(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? -1.0 : found->second;
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

void printRatio(const SummaryReporter& reporter, const char* label, const char* busy, const char* bare) {
    const double b = reporter.time(busy), a = reporter.time(bare);
    if (a > 0 && b > 0)
        std::printf("%s: %.2f (%s %.3f ms, %s %.3f ms)\n", label, b / a, busy, b / 1000.0, bare, a / 1000.0);
}

}  // namespace

// Phases of the editor's frame: drawFrame ends with glutSwapBuffers, so the
// allocations inside it are counted here, on the way to freeglut's own.
extern "C" void glutSwapBuffers(void) {
    using Swap = void (*)();
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
    const uint64_t before = alloc_counter::now().total;
    real();
    swapAllocations += alloc_counter::now().total - before;
}

int main(int argc, char** argv) {
    keepRendererMemory();  // as the editor's main does
    if (argc == 3 && std::strcmp(argv[1], "--write-busy-game-dir") == 0) {
        busy_screen::writeGameDirectory(argv[2]);
        return 0;
    }
    const int busyFrames = argc == 3 && std::strcmp(argv[1], "--busy-frames") == 0 ? std::atoi(argv[2]) : 0;
    if (busyFrames > 0) argc = 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "frame_benchmark: needs an X display (DISPLAY is not set); Xvfb will do.\n");
        return 1;
    }

    TempGameDir scratch;
    busy_screen::writeGameDirectory(scratch.path());
    loadEverything();
    if (!uiState.profileLoaded || !uiState.gameTextFound || uiState.gameTextMismatch) {
        std::fprintf(stderr, "frame_benchmark: the scratch game directory %s did not load\n", scratch.path().c_str());
        return 1;
    }
    busy_screen::show();
    if (!openWindow()) {
        std::fprintf(stderr, "frame_benchmark: the window was never shown\n");
        return 1;
    }

    if (busyFrames > 0) {
        busy_screen::show();
        // Uncounted: the first frames compile the rasteriser's shaders.
        for (int frame = 0; frame < WarmUpFrames; ++frame) {
            markFrameStale();
            drawFrame();
            glFinish();
        }
        for (int frame = 0; frame < busyFrames; ++frame) busyFrameFinished();
        return 0;
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "busy/bare ratio", "BM_BusyFrame", "BM_BareFrame");
    printRatio(reporter, "busy/bare ratio with the event loop", "BM_BusyFrameWithEventLoop",
               "BM_BareFrameWithEventLoop");
    benchmark::Shutdown();
    return 0;
}
