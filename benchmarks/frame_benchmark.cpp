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
// FRAME_BENCHMARK_SCRIPT=FILE puts FILE in place of the generated script
// (another edition's), and FRAME_BENCHMARK_DESCRIPTION=1 makes the busy
// frames of --busy-frames show the first weapon's description instead of
// its open form.
//
// Needs an X display (Xvfb is fine). All times are wall-clock: glFinish waits
// for Mesa's rasteriser threads, whose work a per-thread CPU clock would miss.
#include "app/frame.h"
#include "app/frame_placement.h"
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
#include "render/layout.h"
#include "render/offscreen_frame.h"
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
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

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

// Turns freeglut's event loop until `done` says so, or gives up after 30 s
// (the window is slow to come under callgrind).
template <typename Done>
bool turnEventLoopUntil(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        glutMainLoopEvent();
        usleep(5000);
    }
    return done();
}

bool windowShown = false;
void noteShown() { windowShown = true; }
void drawNothing() {}

// The size the X server last gave the window, once the editor's own
// reshape rule has taken it.
int windowWidth = 0, windowHeight = 0;
void reshape(int width, int height) {
    applyViewport(width, height);
    windowWidth = width;
    windowHeight = height;
}

// The program's own window, mapped and showing before anything is timed.
bool openWindow() {
    int argc = 1;
    char name[] = "frame_benchmark";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    createMainWindow();
    glutReshapeFunc(reshape);
    glutDisplayFunc(noteShown);
    const bool shown = turnEventLoopUntil([] { return windowShown && windowWidth > 0; });
    glutDisplayFunc(drawNothing);
    return shown;
}

// What a failed step had to say; the row reports it and stops.
const char* failure = nullptr;

// Resizes the window, and waits until it has the size and the drawing area
// fits it.
void resizeWindow(int width, int height) {
    glutReshapeWindow(width, height);
    if (!turnEventLoopUntil([=] { return windowWidth == width && windowHeight == height; }))
        failure = "the window was never resized";
}

constexpr int WarmUpFrames = 10;

// The frame after a key: every key makes the cached pictures stale, so the
// whole screen is drawn offscreen, then copied to the window.
void frameAfterKey() {
    markFrameStale();
    drawFrame();
}

// Not inlined: callgrind counts the instructions spent inside it.
[[gnu::noinline]] void busyFrameFinished() {
    frameAfterKey();
    finish();
}

void bareFrame() {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

// One save, straight through the profile: no message box can stop the run.
ProfileNotice saveNotice;
void save() {
    if (saveProfile(false, saveNotice) != SaveResult::Saved) failure = "save failed";
}

// The screen the editor opens on with the demo save, in a directory of its
// own for the row's run.
std::optional<TempGameDir> demoDirectory;
void openDemoSave() {
    demoDirectory.emplace();
    fixtures::makeGameDirectory(demoDirectory->path());
    uiState = UiState{};
    loadEverything();
}
void backToBusySave() {
    demoDirectory.reset();
    loadEverything();  // the busy save again, from the benchmark's own directory
}

// Where a row's drawing goes: the window's back buffer, or the offscreen
// picture the editor draws every pass into (the first of the cached frames,
// stale again once the row has run).
enum class Target { Window, Picture };

// What follows each step, inside the timing.
enum class Ending {
    Finish,              // glFinish: the rasteriser's work is counted
    FinishAndEventTurn,  // then, as in glutMainLoop, one turn of freeglut's
                         // event loop, which carries out any window work the
                         // frame asked for
    EventTurn,           // only that turn
    Nothing,
};

// One benchmark: each iteration is `step`, then `ending`. Every row starts
// on the busy screen with its pictures stale; `setUp` changes that first,
// and `tearDown` undoes what the busy screen does not.
struct Row {
    const char* name;
    void (*step)();
    Target target = Target::Window;
    Ending ending = Ending::Finish;
    void (*setUp)() = nullptr;
    void (*tearDown)() = nullptr;
    void (*untimedBeforeStep)() = nullptr;
};

constexpr Row rows[] = {
    {"BM_BareFrame", bareFrame},
    {"BM_BusyFrame", frameAfterKey},
    // The same screen with the form closed: the weapon's description and
    // the flashing slot frame are drawn instead of the form.
    {"BM_BusyFrameWithDescription", frameAfterKey, Target::Window, Ending::Finish, [] { busy_screen::show(true); }},
    // A timer tick with nothing changed: the busy screen's cached picture
    // copied to the window.
    {"BM_CachedFrame", drawFrame, Target::Window, Ending::Finish, busyFrameFinished},
    // The same tick in a window at scale 2: the cached picture copied twice
    // its size. The copy may allocate nothing in the editor's code either.
    {"BM_CachedFrameAtScale2", drawFrame, Target::Window, Ending::Finish,
     [] {
         busyFrameFinished();
         framePlacement = FramePlacement{2, 0, 0, 2 * FrameWidth, 2 * FrameHeight, true};
         resizeWindow(framePlacement.width, framePlacement.height);
         drawFrame();  // the first copy at this scale compiles the rasteriser's shader for it
         finish();
     },
     [] {
         framePlacement = FramePlacement{};
         resizeWindow(FrameWidth, FrameHeight);
     }},
    // The screen the editor opens on with the demo save (three weapons, six
    // items, the first weapon's description), its highlight flashing as the
    // 33 ms timer flips it: after the first two ticks, both pictures come
    // from the cache.
    {"BM_StartupScreenFrame",
     [] {
         uiState.fastBlink = uiState.fastBlink ? 0 : 1;
         drawFrame();
     },
     Target::Window, Ending::Finish, openDemoSave, backToBusySave},
    {"BM_BareFrameWithEventLoop", bareFrame, Target::Window, Ending::FinishAndEventTurn},
    {"BM_BusyFrameWithEventLoop", frameAfterKey, Target::Window, Ending::FinishAndEventTurn},
    // glutReshapeWindow to the size the window already has, then the event
    // loop turn that sends it to the X server; against BM_EventLoopTurn alone.
    {"BM_SameSizeReshape", [] { glutReshapeWindow(FrameWidth, FrameHeight); }, Target::Window, Ending::EventTurn},
    {"BM_EventLoopTurn", [] {}, Target::Window, Ending::EventTurn},
    {"BM_Panels",
     [] {
         drawUpperPanel(!uiState.chooserOpen);
         drawLowerPanel();
     },
     Target::Picture},
    {"BM_WeaponPass", [] { drawWeaponPass(uiState); }, Target::Picture},
    {"BM_ItemPass", [] { drawItemPass(uiState); }, Target::Picture},
    {"BM_ItemChooser", [] { itemSlots[uiState.selectedItemSlot].drawChooser(uiState); }, Target::Picture,
     Ending::Finish,
     [] {
         itemSlots[uiState.selectedItemSlot].choosing = 1;
         uiState.chooserOpen = 1;
     }},
    {"BM_HealthBar", [] { healthEditor.drawBar(0); }, Target::Picture},
    {"BM_WeaponStatsForm", [] { weaponSlots[0].drawEditForm(uiState); }, Target::Picture},
    {"BM_StartupLoad", loadEverything, Target::Window, Ending::Nothing},
    // Every save after the run's first (which is not timed): temporary file,
    // fsync, rename, directory fsync.
    {"BM_SaveProfile", save, Target::Window, Ending::Nothing, save},
    // The first save of a run also copies the file as it was to
    // Profile.dat.bak, with its own fsyncs. Reloading (untimed) makes every
    // save a first one.
    {"BM_SaveProfileFirstOfRun", save, Target::Window, Ending::Nothing, nullptr, nullptr, [] { loadProfile(); }},
};

void run(const Row& row, benchmark::State& state) {
    busy_screen::show();
    markFrameStale();
    failure = nullptr;
    if (row.setUp) row.setUp();
    if (failure) state.SkipWithError(failure);
    if (row.target == Target::Picture) beginPicture(0);
    AllocationTally tally;
    for (auto _ : state) {
        if (row.untimedBeforeStep) {
            state.PauseTiming();
            row.untimedBeforeStep();
            state.ResumeTiming();
        }
        row.step();
        if (row.ending == Ending::Finish || row.ending == Ending::FinishAndEventTurn) finish();
        if (row.ending == Ending::FinishAndEventTurn || row.ending == Ending::EventTurn) glutMainLoopEvent();
        if (failure) {
            state.SkipWithError(failure);
            break;
        }
    }
    tally.report(state);
    if (row.target == Target::Picture) endPicture();
    if (row.tearDown) row.tearDown();
    busy_screen::show();
    markFrameStale();
}

void registerRows() {
    for (const Row& row : rows)
        benchmark::RegisterBenchmark(row.name, [&row](benchmark::State& state) { run(row, state); })
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Unit(benchmark::kMicrosecond);
}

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
    if (const char* script = std::getenv("FRAME_BENCHMARK_SCRIPT")) {
        std::ifstream in(script, std::ios::binary);
        const fixtures::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fixtures::writeFile(scratch.file("data/armsitem.tsc"), bytes);
    }
    loadEverything();
    if (!uiState.profileLoaded || !uiState.gameTextFound || uiState.gameTextMismatch) {
        std::fprintf(stderr, "frame_benchmark: the scratch game directory %s did not load\n", scratch.path().c_str());
        return 1;
    }
    const char* description = std::getenv("FRAME_BENCHMARK_DESCRIPTION");
    busy_screen::show(description && description[0] == '1');
    if (!openWindow()) {
        std::fprintf(stderr, "frame_benchmark: the window was never shown\n");
        return 1;
    }

    // Neither counted nor timed: the first frames compile the rasteriser's
    // shaders.
    for (int frame = 0; frame < WarmUpFrames; ++frame) {
        frameAfterKey();
        glFinish();
    }
    if (busyFrames > 0) {
        for (int frame = 0; frame < busyFrames; ++frame) busyFrameFinished();
        return 0;
    }

    registerRows();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "busy/bare ratio", "BM_BusyFrame", "BM_BareFrame");
    printRatio(reporter, "busy/bare ratio with the event loop", "BM_BusyFrameWithEventLoop",
               "BM_BareFrameWithEventLoop");
    benchmark::Shutdown();
    return 0;
}
