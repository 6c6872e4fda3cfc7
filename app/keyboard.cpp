#include "app/keyboard.h"

#include "app/exit_status.h"
#include "app/key_modifiers.h"
#include "app/saving.h"
#include "audio/sound_cue.h"
#include "editors/edit_history.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/quit_prompt.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "render/frame_cache.h"
#include "render/layout.h"

#include <GL/glut.h>

#include <cstdlib>

namespace {

constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr int KeyCtrlS = 19;  // Ctrl+S arrives as its control character
constexpr int KeyCtrlY = 25;
constexpr int KeyCtrlZ = 26;
constexpr int KeyEscape = 27;
constexpr int KeyX = 'x';

WeaponSlot& selectedWeapon() { return weaponSlots[uiState.selectedWeaponSlot]; }
ItemSlot& selectedItem() { return itemSlots[uiState.selectedItemSlot]; }

int lowerCase(int key) { return key >= 'A' && key <= 'Z' ? key + ('a' - 'A') : key; }

bool isDigitKey(int key) { return key >= '0' && key <= '9'; }

bool isArrow(int key) {
    return key == GLUT_KEY_LEFT || key == GLUT_KEY_UP || key == GLUT_KEY_RIGHT || key == GLUT_KEY_DOWN;
}

// The first empty weapon slot is selectable, so that a weapon can be put in.
int32_t lastSelectableWeaponSlot() {
    return uiState.weaponSlotCount < WeaponSlotCount ? uiState.weaponSlotCount : WeaponSlotCount - 1;
}

// Up and Down stay inside these while they are open.
bool anEditorIsOpen() {
    return healthEditor.isActive() || selectedWeapon().menuChoice != MenuClosed || quitPrompt.isOpen();
}

// The exit prompt's Save and Don't Save end the editor. A failed save has
// been reported; quitting then would lose the edits, so the prompt stays
// for another try or "Don't Save".
void carryOut(QuitAction action) {
    if (action == QuitAction::Quit || (action == QuitAction::SaveAndQuit && saveNow())) std::exit(SuccessStatus);
}

void enterKey() {
    WeaponSlot& weapon = selectedWeapon();
    if (uiState.focus == FocusExit)
        carryOut(quitPrompt.enter());
    else if (uiState.focus == FocusHealth && !healthEditor.isActive())
        healthEditor.begin();
    else if (healthEditor.isActive())
        healthEditor.advance();
    else if (uiState.focus == FocusWeapons && weapon.menuChoice == MenuClosed && weapon.editStep == StepMenu)
        weapon.openMenu();
    else if (weapon.menuChoice != MenuClosed)
        weapon.enter(uiState.selectedWeaponSlot);
    else if (uiState.focus == FocusItems)
        selectedItem().enter(uiState.selectedItemSlot);
}

// Only one editor can be open at a time: the focus stays while one is.
void escapeKey() {
    if (quitPrompt.isOpen())
        quitPrompt.cancel();
    else if (healthEditor.isActive())
        healthEditor.cancel();
    else if (selectedWeapon().menuChoice != MenuClosed)
        selectedWeapon().cancel(uiState.selectedWeaponSlot);
    else if (selectedItem().isChoosing())
        selectedItem().cancel(uiState.selectedItemSlot);
}

// What Escape would close, if anything is open.
bool somethingToCancel() {
    return quitPrompt.isOpen() || healthEditor.isActive() || selectedWeapon().menuChoice != MenuClosed ||
           selectedItem().isChoosing();
}

// An open form or chooser is what Ctrl+Z takes back first; the confirmed
// edits wait until it is closed.
void undoKey() {
    if (somethingToCancel())
        escapeKey();
    else
        editHistory.undo();
}

void redoKey() {
    if (!somethingToCancel()) editHistory.redo();
}

// Left (-1) and Right (+1) on the weapons: the selection moves, Left
// wrapping from the first slot to the last selectable one and Right from
// past it to the first; in an open chooser or stats form they go sideways.
void sidewaysOnWeapons(int step) {
    WeaponSlot& weapon = selectedWeapon();
    if (weapon.menuChoice == MenuClosed) {
        playCue(weaponCue);
        int32_t& slot = uiState.selectedWeaponSlot;
        slot += step;
        if (step < 0 && slot < 0) slot = lastSelectableWeaponSlot();
        if (step > 0 && slot > lastSelectableWeaponSlot()) slot = 0;
    } else if (weapon.editStep >= StepChooser) {
        weapon.moveSideways();
    }
}

void leftKey() {
    if (uiState.focus == FocusWeapons) sidewaysOnWeapons(-1);
    if (uiState.focus == FocusItems) {
        ItemSlot& item = selectedItem();
        if (!item.isChoosing()) {
            playCue(itemCue);
            int32_t& slot = uiState.selectedItemSlot;
            --slot;
            if (slot < 0) {
                slot = uiState.itemSlotCount < 6 ? uiState.itemSlotCount : 5;
            } else {
                // From the first column to the same row's last column.
                if (slot == 5)
                    slot = 11;
                else if (slot == 11)
                    slot = 17;
                else if (slot == 17)
                    slot = 23;
                if (slot > uiState.itemSlotCount) slot = uiState.itemSlotCount;
            }
        } else {
            item.chooserLeft();
        }
    }
    if (uiState.focus == FocusExit && quitPrompt.isOpen()) quitPrompt.choosePrevious();
}

void rightKey() {
    if (uiState.focus == FocusWeapons) sidewaysOnWeapons(+1);
    if (uiState.focus == FocusItems) {
        ItemSlot& item = selectedItem();
        if (!item.isChoosing()) {
            playCue(itemCue);
            int32_t& slot = uiState.selectedItemSlot;
            const int32_t count = uiState.itemSlotCount;
            ++slot;
            if (slot % ItemGridColumns == 0) {
                slot -= ItemGridColumns;  // from the last column to the same row's first
            } else if (slot > count) {
                slot = count < 6 ? 0 : count <= 12 ? 6 : count <= 18 ? 12 : 18;
            }
        } else {
            item.chooserRight();
        }
    }
    if (uiState.focus == FocusExit && quitPrompt.isOpen()) quitPrompt.chooseNext();
}

void playFocusCue() {
    if (uiState.focus == FocusItems)
        playCue(itemCue);
    else if (uiState.focus == FocusWeapons)
        playCue(weaponCue);
}

void upKey() {
    if (anEditorIsOpen()) {
        if (healthEditor.isActive())
            healthEditor.stepUp();
        else if (selectedWeapon().menuChoice != MenuClosed)
            selectedWeapon().moveUp();
        return;
    }
    ItemSlot& item = selectedItem();
    if (uiState.focus == FocusItems && (uiState.selectedItemSlot >= ItemGridColumns || item.isChoosing())) {
        if (item.isChoosing()) {
            item.chooserUp();
        } else {
            playCue(itemCue);
            uiState.selectedItemSlot -= ItemGridColumns;
        }
        return;
    }
    uiState.focus = uiState.focus == FocusHealth ? FocusExit : uiState.focus - 1;
    playFocusCue();
}

void downKey() {
    if (anEditorIsOpen()) {
        if (healthEditor.isActive())
            healthEditor.stepDown();
        else if (selectedWeapon().menuChoice != MenuClosed)
            selectedWeapon().moveDown();
        return;
    }
    if (uiState.focus == FocusItems) {
        ItemSlot& item = selectedItem();
        if (item.isChoosing()) {
            item.chooserDown();
            return;
        }
        const int32_t lastSelectable = uiState.itemSlotCount < ItemSlotCount ? uiState.itemSlotCount : 23;
        if (uiState.selectedItemSlot + ItemGridColumns > lastSelectable) {
            uiState.focus = FocusAbout;  // nothing below: leave the grid, silently
        } else {
            uiState.selectedItemSlot += ItemGridColumns;
            playCue(itemCue);
        }
        return;
    }
    uiState.focus = uiState.focus == FocusExit ? FocusHealth : uiState.focus + 1;
    playFocusCue();
}

// An ordinary key, lower-cased, to what it reaches.
void routeOrdinaryKey(int key, int modifiers) {
    if (key == KeyEnter && modifiers != GLUT_ACTIVE_ALT && modifiers != GLUT_ACTIVE_CTRL) enterKey();
    if (isDigitKey(key)) {
        if (healthEditor.isActive()) healthEditor.typeDigit(static_cast<char>(key));
        if (selectedWeapon().editStep > StepChooser) selectedWeapon().typeDigit(static_cast<char>(key));
    }
    if (key == KeyBackspace) {
        if (healthEditor.isActive()) healthEditor.eraseDigit();
        if (selectedWeapon().editStep > StepChooser) selectedWeapon().eraseDigit();
    }
    if (key == KeyX) uiState.altText = 1;
    if (key == KeyEscape) escapeKey();
    if (modifiers == GLUT_ACTIVE_CTRL && key == KeyCtrlS) uiState.saveRequested = 1;
    // Served by the next tick; a second Alt+Enter before it takes it back.
    if (modifiers == GLUT_ACTIVE_ALT && key == KeyEnter) uiState.fullScreenRequested ^= 1;
    if (modifiers == GLUT_ACTIVE_CTRL && key == KeyCtrlZ) undoKey();
    if ((modifiers == GLUT_ACTIVE_CTRL && key == KeyCtrlY) ||
        (modifiers == (GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT) && key == KeyCtrlZ))
        redoKey();
}

}  // namespace

void routeKey(unsigned char rawKey, int modifiers) {
    markFrameStale();  // any key may change what is drawn
    routeOrdinaryKey(lowerCase(rawKey), modifiers);
    // Every change a key makes to the image is a confirmed edit; an undo or
    // redo left the image as the history shows it, so it records nothing.
    editHistory.noteConfirmedEdit();
}

void routeSpecialKey(int key) {
    markFrameStale();
    // Shift, Ctrl and Alt themselves arrive here too; only arrows count.
    if (!isArrow(key)) return;
    uiState.altText = 0;
    switch (key) {
        case GLUT_KEY_LEFT: leftKey(); break;
        case GLUT_KEY_RIGHT: rightKey(); break;
        case GLUT_KEY_UP: upKey(); break;
        case GLUT_KEY_DOWN: downKey(); break;
    }
}

void onKey(unsigned char key, int /*x*/, int /*y*/) { routeKey(key, heldModifiers()); }

void onSpecialKey(int key, int /*x*/, int /*y*/) { routeSpecialKey(key); }
