// The two framed panels every frame is drawn on: the upper one holds the
// weapon row and the item grid, the lower one the descriptions and forms.
// Where they stand is in render/layout.h.
#pragma once

#include "render/layout.h"
#include "render/primitives.h"

// Colour of the panels' inside: panel blue.
constexpr Colour panelFillColour{25, 33, 66};

// The upper panel shows the ARMS and ITEM banners unless a chooser covers
// them.
void drawUpperPanel(bool bannersShown);
void drawLowerPanel();
