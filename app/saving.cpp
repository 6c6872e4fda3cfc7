#include "app/saving.h"

#include "app/message_box.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "render/frame_cache.h"

#include <cstdio>

namespace {

// What the latest save had to tell: process-wide, like every record, rather
// than three paths' worth of text on the stack.
ProfileNotice notice;

// The notice asks whether to replace a file that changed on disk: true when
// the player chose Overwrite. Where no box can ask, nothing is saved.
bool playerAllowsOverwrite() {
    const BoxAnswer answer = askInMessageBox(notice.caption, notice.text, "Overwrite");
    if (answer == AnswerNoBox)
        std::fprintf(stderr, "Your changes were not saved: no message box could ask whether to overwrite %s.\n",
                     profilePath());
    return answer == AnswerConfirm;
}

}  // namespace

bool saveNow() {
    SaveResult result = saveProfile(false, notice);
    if (result == SaveResult::ChangedOnDisk && playerAllowsOverwrite()) result = saveProfile(true, notice);
    if (result != SaveResult::ChangedOnDisk && notice.caption) showMessageBox(notice.caption, notice.text);
    markFrameStale();  // whatever the save did, and the boxes over the window, are drawn afresh
    return result == SaveResult::Saved;
}

void serveSaveRequest() {
    if (!uiState.saveRequested) return;
    uiState.saveRequested = 0;  // before saving: a box the save shows must not see it waiting
    saveNow();
}
