#include "app/startup.h"

#include "app/frame_cache.h"
#include "app/message_box.h"
#include "app/ui_state.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/weapon_slot.h"
#include "profile/game_text.h"
#include "profile/profile_image.h"
#include "render/image_catalogue.h"

#include <climits>
#include <cstdio>

namespace {

const char ProfileNotFoundText[] =
    "Vellomar and glut32.dll must be in your Cavestory directory.\n"
    "If you don't have Save data present, please run cavestory to\n"
    "create one.";

}  // namespace

void loadEverything() {
    loadProfile();
    loadGameText();
    assembleWeaponIcons();
    assembleItemIcons();
    for (int i = 0; i < WeaponSlotCount; ++i) weaponSlots[i].load(i);
    for (int i = 0; i < ItemSlotCount; ++i) itemSlots[i].load(i);
    healthEditor.loadFromProfile();
    markFrameStale();
}

bool passesStartupChecks() {
    if (uiState.profileLoaded == 0) {
        // A save that is there but cannot be read is not missing, and a save
        // named on the command line may be misspelt: the player is told
        // where and why, after the usual advice.
        char text[PATH_MAX + 512];
        const int length = std::snprintf(text, sizeof text, "%s", ProfileNotFoundText);
        if (const char* reason = unreadableProfileReason())
            std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                          "\n\nThe save\n%s\ncannot be read: %s.", profilePath(), reason);
        showMessageBox("Profile.dat Not Found", text);
        return false;
    }
    if (uiState.gameTextFound == 0) {
        showMessageBox("Cannot Find CaveStory", "Please place Vellomar and glut32.dll in your CaveStory directory.");
        return false;
    }
    if (uiState.gameTextMismatch) {
        showMessageBox("ERROR",
                       "data\\ArmsItem.tsc is not the right file. Please use Vellomar\n"
                       "with an unmodified english version of CaveStory.");
        return false;
    }
    return true;
}
