#include "render/panels.h"

#include "render/image_catalogue.h"
#include "render/primitives.h"

namespace {

// The two panels differ only in how many full side pieces they stack, how
// tall the last, shortened side piece is, and how deep the fill reaches.
struct PanelShape {
    int fullSideRows;
    int shortSideHeight;
    int fillDepth;
};

constexpr PanelShape UpperPanel{5, 8, 296};
constexpr PanelShape LowerPanel{1, 16, 112};

// Walks a cursor down the panel, placing each piece with its top edge at
// cursor y - 1.
struct PieceCursor {
    int32_t x, y;

    void draw(Picture piece, int32_t height) const { drawImage(x, y - height - 1, piece, height); }
    void draw(Picture piece) const { draw(piece, piece.height()); }
};

void drawFramedPanel(int32_t x, int32_t y, const PanelShape& shape) {
    const int32_t sideSpan = 2 * (frameLeft.width() + frameTop.width());
    PieceCursor cursor{x, y};

    cursor.draw(frameTopLeft);
    cursor.x += 2 * frameTopLeft.width();
    cursor.draw(frameTop);
    cursor.x += 2 * frameTop.width();
    cursor.draw(frameTopRight);
    cursor.x = x;
    cursor.y -= 2 * frameTop.height();

    for (int row = 0; row < shape.fullSideRows; ++row) {
        cursor.draw(frameLeft);
        cursor.x += sideSpan;
        cursor.draw(frameRight);
        cursor.y -= 2 * frameRight.height();
        cursor.x = x;
    }

    // The side pieces repeat every 8 rows, so a shortened one continues the
    // pattern without a seam.
    cursor.draw(frameLeft, shape.shortSideHeight);
    cursor.x += sideSpan;
    cursor.draw(frameRight, shape.shortSideHeight);
    cursor.y -= 2 * shape.shortSideHeight;
    cursor.x = x;

    cursor.draw(frameBottomLeft);
    cursor.x += 2 * frameBottomLeft.width();
    cursor.draw(frameBottom);
    cursor.x += 2 * frameBottom.width();
    cursor.draw(frameBottomRight);

    // The fill starts just inside the orange line and covers only the
    // pieces' panel-blue pixels, so the frame stays whole.
    setColour(panelFillColour);
    fillRectangle(static_cast<float>(x + 10), static_cast<float>(y - shape.fillDepth), static_cast<float>(x + 480),
                  static_cast<float>(y - 10));
}

}  // namespace

void drawUpperPanel(bool bannersShown) {
    const auto [x, y] = UpperPanelOrigin;
    drawFramedPanel(x, y, UpperPanel);
    if (bannersShown) drawImage(x + 22, y - 27, armsBanner);
    if (bannersShown) drawImage(x + 22, y - 129, itemBanner);
}

void drawLowerPanel() { drawFramedPanel(LowerPanelOrigin.x, LowerPanelOrigin.y, LowerPanel); }
