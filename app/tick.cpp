/*
 * Drives the editor from two self-rearming GLUT timers. Each flips its blink flag in uiState and
 * asks for a redraw, and the fast one also runs tick, which handles, in a fixed order, what the
 * keys and cues left waiting.
 */
#include "app/tick.h"

#include "app/ending.h"
#include "app/exit_status.h"
#include "app/message_box.h"
#include "app/saving.h"
#include "app/window.h"
#include "app/window_watch.h"
#include "audio/sound_cue.h"
#include "editors/ui_state.h"
#include "render/frame_cache.h"

#include <GL/freeglut.h>

#include <cstdlib>

namespace {

constexpr int FastBlinkMs = 33;
constexpr int SlowBlinkMs = 500;

void fastBlinkTimer(int /*value*/) {
    uiState.fastBlink = uiState.fastBlink == 0 ? 1 : 0;
    // A GLUT timer fires once, so each call arms the next; at 33 ms the flag flips about 30 times
    // a second.
    glutTimerFunc(FastBlinkMs, fastBlinkTimer, 1);
    glutPostRedisplay();
    tick();
}

void slowBlinkTimer(int /*value*/) {
    uiState.slowBlink = uiState.slowBlink == 0 ? 1 : 0;
    glutTimerFunc(SlowBlinkMs, slowBlinkTimer, 1);
    glutPostRedisplay();
}

}  // namespace

void startBlinkTimers() {
    glutTimerFunc(FastBlinkMs, fastBlinkTimer, 1);
    glutTimerFunc(SlowBlinkMs, slowBlinkTimer, 1);
}

void showSoundNotices() {
    // Loops until takeSoundNotice returns null, one box per notice.
    while (const SoundNotice* notice = takeSoundNotice()) {
        showMessageBox(notice->caption, notice->text);
        markFrameStale();
    }
}

void tick() {
    openCueOutputs();  // once, after the first frame
    showSoundNotices();
    fitScaleToShownWindow();
    if (uiState.fullScreenRequested) {
        uiState.fullScreenRequested = 0;
        toggleFullScreen();
    }
    serveSaveRequest();
    updateWindowTitle();
    endIfSignalled();
    // As when the window manager closes it: a save still waiting is
    // written on the way out.
    if (watchedWindowDestroyed()) std::exit(SuccessStatus);
}
