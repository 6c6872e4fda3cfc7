#include "app/saving.h"

#include "app/message_box.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "render/frame_cache.h"

#include <cstdio>

namespace {

// The process-wide notice: too large for the stack of a signal's last save.
ProfileNotice notice;

void showNotice() {
    if (notice.caption) showMessageBox(notice.caption, notice.text);
}

}  // namespace

bool saveNow() {
    SaveResult result = saveProfile(false, notice);
    if (result == SaveResult::ChangedOnDisk) {
        const BoxAnswer answer = askInMessageBox(notice.caption, notice.text, "Overwrite");
        if (answer == AnswerNoBox)
            std::fprintf(stderr, "Your changes were not saved: no message box could ask whether to overwrite %s.\n",
                         profilePath());
        if (answer != AnswerConfirm) {
            markFrameStale();
            return false;
        }
        result = saveProfile(true, notice);
    }
    showNotice();
    markFrameStale();  // whatever the save did is drawn afresh
    return result == SaveResult::Saved;
}

void serveSaveRequest() {
    if (!uiState.saveRequested) return;
    uiState.saveRequested = 0;  // before saving: a box the save shows must not see it waiting
    saveNow();
}
