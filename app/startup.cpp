/*
 * Fills the editors from the save and the game's script file before the window exists, then checks
 * what was found. loadEverything records in uiState which files loaded and how the script
 * answered. passesStartupChecks reads only those flags, so it must run after loadEverything. It
 * stops at the first failing check, with a message box that names the absolute path and tells the
 * player where to point the editor. gameTextRefusal puts the third check's wording about the
 * script into a phrase of its own.
 */
#include "app/startup.h"

#include "app/game_folder.h"
#include "app/message_box.h"
#include "editors/edit_history.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "profile/file_lookup.h"
#include "profile/game_text.h"
#include "profile/profile_image.h"
#include "render/frame_cache.h"

#include <climits>
#include <cstdio>

namespace {

// What the player can do when the save is not where the editor looked. The
// chooser asks again only where it asked this time: a folder that fails is
// never remembered, and nothing else changed.
const char* tellWhereTheSaveIs() {
    return gameFolderWasChosen() ? "choose its game folder again when Vellomar asks for it, give it\n"
                                   "(vellomar GAME_DIR), or give the save itself (vellomar --profile FILE)."
                                 : "give its game folder (vellomar GAME_DIR),\n"
                                   "or the save itself (vellomar --profile FILE).";
}

// Ends the script-not-found message: like the save wording, it offers the chooser again only when
// the folder came from it.
const char* tellWhereTheGameIs() {
    return gameFolderWasChosen() ? "choose it again when Vellomar asks for it, or name it (vellomar GAME_DIR)."
                                 : "name it (vellomar GAME_DIR).";
}

}  // namespace

void loadEverything() {
    uiState.profileLoaded = loadProfile() ? 1 : 0;
    const GameTextResult gameText = loadGameText();
    // Each result sets its own flags. Missing leaves gameTextFound at 0. NoEvents sets both
    // gameTextFound and gameTextMismatch to 1, so the found check passes and the mismatch check
    // refuses. Events sets only found and byEvents.
    uiState.gameTextFound = gameText != GameTextResult::Missing ? 1 : 0;
    uiState.gameTextMismatch = gameText == GameTextResult::NoEvents ? 1 : 0;
    uiState.gameTextByEvents = gameText == GameTextResult::Events ? 1 : 0;
    // Slots are loaded by index over the full slot count, not only the filled ones.
    for (int i = 0; i < WeaponSlotCount; ++i) weaponSlots[i].load(i);
    for (int i = 0; i < ItemSlotCount; ++i) itemSlots[i].load(i);
    healthEditor.loadFromProfile();
    editHistory.start();
    markFrameStale();
}

bool passesStartupChecks() {
    char path[PATH_MAX];
    // Room for a PATH_MAX path and the message around it; snprintf cuts a longer message short
    // rather than writing past the buffer.
    char text[2 * PATH_MAX];
    if (uiState.profileLoaded == 0) {
        // A save that is there but cannot be read is not missing, and a save
        // named on the command line may be misspelt: the player is told
        // where and why.
        absolutePath(profilePath(), path, sizeof path);
        if (const char* reason = unreadableProfileReason())
            std::snprintf(text, sizeof text,
                          "The save\n%s\ncannot be read: %s.\n"
                          "Make it readable, or tell Vellomar where your save is:\n%s",
                          path, reason, tellWhereTheSaveIs());
        else
            std::snprintf(text, sizeof text,
                          "No save was found at\n%s\n"
                          "Play Cave Story and save once to make one, or tell Vellomar where your save is:\n%s",
                          path, tellWhereTheSaveIs());
        showMessageBox("Profile.dat Not Found", text);
        return false;
    }
    // Resolved once, ahead of both script checks, since both messages name it.
    absolutePath(gameTextPath(), path, sizeof path);
    if (uiState.gameTextFound == 0) {
        std::snprintf(text, sizeof text,
                      "The game's script file was not found at\n%s\n"
                      "Give Vellomar the Cave Story folder, the one that holds Profile.dat and data/:\n%s",
                      path, tellWhereTheGameIs());
        showMessageBox("Cannot Find CaveStory", text);
        return false;
    }
    if (uiState.gameTextMismatch) {
        std::snprintf(text, sizeof text,
                      "The game's script file\n%s\n"
                      "holds no events (no line starts with # and four digits), so it is no script\n"
                      "of the game and its descriptions cannot be shown. Give Vellomar the Cave Story\n"
                      "folder whose data/armsitem.tsc the game reads:\n"
                      "vellomar GAME_DIR",
                      path);
        showMessageBox("ERROR", text);
        return false;
    }
    return true;
}

// Only NoEvents gets words, the same ones the mismatch message shows; every other result gives
// null.
const char* gameTextRefusal(GameTextResult result) {
    return result == GameTextResult::NoEvents
               ? "holds no events (no line starts with # and four digits), so it is no script of the game"
               : nullptr;
}
