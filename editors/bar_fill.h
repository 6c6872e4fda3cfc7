// The coloured part of the health and experience bars.
#pragma once

#include "render/image_catalogue.h"
#include "render/primitives.h"

#include <cstdint>

// Fills `share` (0 to 1) of the inside of `bar`, a picture drawn at x 0:
// from x 0 across its width on screen less the rim's 2 pixels, 8 pixels
// high from `bottom`.
inline void drawBarFill(Picture bar, int32_t bottom, float share, Colour colour) {
    const float inside = static_cast<float>(2 * bar.width() - 2);
    setColour(colour);
    fillRectangle(0.0f, static_cast<float>(bottom), inside * share, static_cast<float>(bottom + 8));
}
