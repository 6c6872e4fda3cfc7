#include "app/ending.h"

#include "app/exit_status.h"
#include "app/message_box.h"
#include "app/saving.h"
#include "editors/ui_state.h"
#include "profile/file_writer.h"

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t endingSignal = 0;

// Ends the way the signal would have without a handler, so that a shell sees
// the editor stopped by it. Inside the handler the signal is blocked until it
// is let through here.
[[noreturn]] void endBySignal(int signal) {
    closeOpenMessageBoxes();
    std::signal(signal, SIG_DFL);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, signal);
    pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
    std::raise(signal);
    std::_Exit(signalStatus(signal));
}

// The first signal lets a save that is under way or waiting be written,
// without asking anything, and the editor then ends within one timer tick. A
// second signal, or a first one with no save to make, ends it at once.
void onEndSignal(int signal) {
    if (endingSignal == 0 && (writeInProgress() || uiState.saveRequested)) {
        endingSignal = signal;
        stopShowingMessageBoxes();
        closeOpenMessageBoxes();  // one asking now would hold the editor until it is answered
        return;
    }
    removeTemporaryFileOfWriteInProgress();
    endBySignal(signal);
}

}  // namespace

void prepareForEnding() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current;
        sigaction(signal, nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue;  // nohup and the like keep their say
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    std::atexit(serveSaveRequest);
}

void endIfSignalled() {
    if (endingSignal == 0) return;
    serveSaveRequest();
    endBySignal(endingSignal);
}
