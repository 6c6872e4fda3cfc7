#include "app/frame.h"

#include "app/ui_state.h"
#include "app/version.h"
#include "app/window.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/quit_prompt.h"
#include "editors/weapon_slot.h"
#include "profile/profile_image.h"
#include "render/panels.h"
#include "render/primitives.h"

#include <GL/glut.h>

namespace {

void drawAboutAndExit() {
    setTextColour(uiState.focus == FocusAbout && uiState.fastBlink);
    drawText(LargeFont, "About", 10, 62);

    setWhite();
    if (uiState.focus == FocusAbout) {
        drawText(LargeFont, VellomarRelease, 98, 95);
        drawText(LargeFont, "by Brannock", 98, 71);
        drawText(LargeFont, "Coded in C++ using the OpenGL, GLUT", 98, 47);
        drawText(LargeFont, "and FMOD libraries.", 98, 23);
    }

    setTextColour(uiState.focus == FocusExit && (uiState.fastBlink || quitPrompt.isOpen()));
    drawText(LargeFont, "EXIT", 10, 30);
}

}  // namespace

void drawFrame() {
    glutReshapeWindow(WindowWidth, WindowHeight);  // the window always snaps back
    glClear(GL_COLOR_BUFFER_BIT);
    if (uiState.profileLoaded == 0) return;

    drawUpperPanel(76, 464);
    drawLowerPanel(76, 132);

    const WeaponSlot& weapon = weaponSlots[uiState.selectedWeaponSlot];
    const ItemSlot& item = itemSlots[uiState.selectedItemSlot];
    if (!(weapon.editStep == StepChooser || item.isChoosing())) {
        drawWeaponPass();
        drawItemPass();
    }
    healthEditor.drawBar(uiState.focus == FocusHealth ? uiState.fastBlink : 0);
    if (healthEditor.isActive()) healthEditor.drawForm();
    if (weapon.menuChoice != MenuClosed) weapon.drawEditForm();
    if (item.isChoosing()) item.drawChooser();
    drawAboutAndExit();
    if (quitPrompt.isOpen()) quitPrompt.draw();
    serveSaveRequest();
    glutSwapBuffers();
}

void serveSaveRequest() {
    if (!uiState.saveRequested) return;
    uiState.saveRequested = 0;  // before saving: a box the save shows must not see it waiting
    saveProfile();
}
