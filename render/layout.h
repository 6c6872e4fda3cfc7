// Where things stand on the 640 x 480 frame, written once for the drawing,
// the keys that move over the item grid, the benchmarks and the tests.
// Frame pixels, origin bottom-left.
#pragma once

#include <cstdint>

constexpr int FrameWidth = 640;
constexpr int FrameHeight = 480;

struct Point {
    int32_t x, y;
};

// The top-left corners of the two framed panels: the upper one holds the
// weapon row and the item grid, the lower one the descriptions and forms.
constexpr Point UpperPanelOrigin{76, 464};
constexpr Point LowerPanelOrigin{76, 132};

// The first line of the lower panel: descriptions, the About text and the
// exit prompt's question start here.
constexpr Point DescriptionOrigin{98, 95};
// Descriptions wrap before they reach the lower panel's right edge, with
// the same margin as on the left.
constexpr int32_t DescriptionRight = 542;

// Every form's "OK".
constexpr Point FormOkOrigin{320, 26};

// The item grid and the item chooser: six cells a row, each 64 pixels wide
// and 32 high; a cell's point is its tile's left edge and vertical middle.
constexpr int ItemGridColumns = 6;
constexpr Point ItemGridOrigin{96, 311};
constexpr Point ItemChooserOrigin{96, 408};
constexpr Point itemCell(Point origin, int index) {
    return Point{origin.x + 64 * (index % ItemGridColumns), origin.y - 32 * (index / ItemGridColumns)};
}
