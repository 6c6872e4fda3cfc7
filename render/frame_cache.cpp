/*
 * Tracks which offscreen pictures are current in one bitmask, a bit per picture set when it is
 * drawn, and a flag for a window that has shown no frame yet. startNewGlContext resets the GL-side
 * state and then clears both through markPicturesLost.
 */
#include "render/frame_cache.h"

#include "render/gl_state.h"
#include "render/glyph_atlas.h"
#include "render/offscreen_frame.h"
#include "render/picture_atlas.h"
#include "render/primitives.h"

#include <GL/gl.h>

#include <cstdint>

namespace {

uint8_t currentPictures = 0;  // one bit per picture
bool windowNew = true;
// (1 << 4) - 1 is 0x0F, the frame pictures' bits; markFrameStale clears only these, so pictures 4
// and 5 stay current.
constexpr uint8_t FramePictures = (1 << FramePictureCount) - 1;
static_assert(PictureCount == PanelsWithoutBannersPicture + 1 && PictureCount <= 8,
              "one bit of currentPictures for every offscreen picture");

}  // namespace

bool pictureIsCurrent(int picture) { return (currentPictures >> picture) & 1; }

void notePictureDrawn(int picture) { currentPictures = static_cast<uint8_t>(currentPictures | 1 << picture); }

void markFrameStale() { currentPictures = static_cast<uint8_t>(currentPictures & ~FramePictures); }

void startNewGlContext() {
    glClearColor(BackgroundColour.red / 255.0f, BackgroundColour.green / 255.0f, BackgroundColour.blue / 255.0f, 1.0f);
    forgetPictureAtlas();
    forgetGlyphAtlas();
    forgetPictures();
    forgetDrawingMode();
    markPicturesLost();
}

void markPicturesLost() {
    currentPictures = 0;
    windowNew = true;
}

bool windowIsNew() { return windowNew; }

void noteWindowShown() { windowNew = false; }
