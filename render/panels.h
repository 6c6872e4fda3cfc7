// The two framed panels every frame is drawn on: the upper one holds the
// weapon row and the item grid, the lower one the descriptions and forms.
#pragma once

#include "render/primitives.h"

#include <cstdint>

// Colour of the panels' inside: panel blue.
constexpr Colour panelFillColour{25, 33, 66};

// (x, y) is the panel's top-left corner. The upper panel shows the ARMS and
// ITEM banners unless a chooser covers them.
void drawUpperPanel(int32_t x, int32_t y);
void drawLowerPanel(int32_t x, int32_t y);
