/*
 * Keeps one bit per offscreen picture, set while that picture still matches the records, and notes
 * whether the window is new; losing the pictures clears every bit.
 */
#include "app/frame_cache.h"

#include <cstdint>

namespace {

uint8_t currentPictures = 0;  // one bit per picture
bool windowNew = true;
constexpr uint8_t FramePictures = (1 << FramePictureCount) - 1;

}  // namespace

bool pictureIsCurrent(int picture) { return (currentPictures >> picture) & 1; }

void notePictureDrawn(int picture) { currentPictures = static_cast<uint8_t>(currentPictures | 1 << picture); }

// Clears only the bits below FramePictureCount, so pictures numbered higher stay current.
void markFrameStale() { currentPictures = static_cast<uint8_t>(currentPictures & ~FramePictures); }

void markPicturesLost() {
    currentPictures = 0;
    windowNew = true;
}

bool windowIsNew() { return windowNew; }

void noteWindowShown() { windowNew = false; }
