// The two framed panels every frame is drawn on: the upper one holds the
// weapon row and the item grid, the lower one the descriptions and forms.
#pragma once

#include <cstdint>

// Colour of the panels' inside, as GL floats.
constexpr float panelFillColour[3] = {25.0f / 255.0f, 33.0f / 255.0f, 66.0f / 255.0f};

// (x, y) is the panel's top-left corner. The upper panel shows the ARMS and
// ITEM banners unless a chooser covers them.
void drawUpperPanel(int32_t x, int32_t y);
void drawLowerPanel(int32_t x, int32_t y);
