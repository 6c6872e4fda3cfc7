#include "app/frame.h"

#include "app/frame_placement.h"
#include "app/version.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/quit_prompt.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "render/frame_cache.h"
#include "render/layout.h"
#include "render/offscreen_frame.h"
#include "render/panels.h"
#include "render/primitives.h"

#include <GL/glut.h>

namespace {

void drawAboutAndExit() {
    setTextColour(uiState.focus == FocusAbout && uiState.fastBlink);
    drawText(Font::Large, "About", 10, 62);

    setWhite();
    if (uiState.focus == FocusAbout) {
        const auto [x, y] = DescriptionOrigin;
        drawText(Font::Large, VellomarRelease, x, y);
        drawText(Font::Large, "by Brannock", x, y - 24);
        drawText(Font::Large, "Coded in C++ using the OpenGL, GLUT", x, y - 48);
        drawText(Font::Large, "and SDL libraries.", x, y - 72);
    }

    setTextColour(uiState.focus == FocusExit && (uiState.fastBlink || quitPrompt.isOpen()));
    drawText(Font::Large, "EXIT", 10, 30);
}

// The two panels, first in every frame; they change only with the banners.
void drawPanels() {
    glClear(GL_COLOR_BUFFER_BIT);
    drawUpperPanel(!uiState.chooserOpen);
    drawLowerPanel();
}

// Everything after the panels, in its fixed order, from the records.
void drawOverPanels() {
    const WeaponSlot& weapon = weaponSlots[uiState.selectedWeaponSlot];
    const ItemSlot& item = itemSlots[uiState.selectedItemSlot];
    if (!(weapon.editStep == StepChooser || item.isChoosing())) {
        drawWeaponPass(uiState);
        drawItemPass(uiState);
    }
    healthEditor.drawBar(uiState.focus == FocusHealth ? uiState.fastBlink : 0);
    if (healthEditor.isActive()) healthEditor.drawForm(uiState.slowBlink);
    if (weapon.menuChoice != MenuClosed) weapon.drawEditForm(uiState);
    if (item.isChoosing()) item.drawChooser(uiState);
    drawAboutAndExit();
    if (quitPrompt.isOpen()) quitPrompt.draw();
}

// Draws picture `picture`: a copy of the panels, drawn once per window, and
// the rest over them, as if the panels had just been drawn (what follows
// them sets its own colours and logic operation).
void drawPicture(int picture) {
    const int panels = uiState.chooserOpen ? PanelsWithoutBannersPicture : PanelsPicture;
    if (!pictureIsCurrent(panels)) {
        beginPicture(panels);
        drawPanels();
        endPicture();
        notePictureDrawn(panels);
    }
    copyPicture(panels, picture);
    beginPicture(picture);
    drawOverPanels();
    endPicture();
    notePictureDrawn(picture);
}

// A window of the frame's own size, at scale 1: the frame can be drawn in
// it directly.
bool showsFrameAsItIs() {
    return framePlacement.scale == 1 && framePlacement.left == 0 && framePlacement.bottom == 0 &&
           framePlacement.width == FrameWidth && framePlacement.height == FrameHeight;
}

int currentBlinkPicture() { return (uiState.fastBlink ? 2 : 0) + (uiState.slowBlink ? 1 : 0); }

}  // namespace

void drawFrame() {
    // The window always snaps back to its size; one filling the screen stays.
    if (framePlacement.snapsBack) glutReshapeWindow(framePlacement.width, framePlacement.height);
    if (uiState.profileLoaded == 0) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // A new window's first frame goes straight into it. After that, between
    // keys only the blink flags change, and each combination of them is
    // drawn once; every later tick copies that picture to the window.
    const bool straightIn = windowIsNew() && showsFrameAsItIs();
    noteWindowShown();
    const int picture = currentBlinkPicture();
    if (straightIn) {
        drawPanels();
        drawOverPanels();
    } else if (!pictureIsCurrent(picture)) {
        drawPicture(picture);
    }
    if (!straightIn)
        presentPicture(picture, framePlacement.scale, framePlacement.left, framePlacement.bottom, framePlacement.width,
                       framePlacement.height);
    glutSwapBuffers();
}
