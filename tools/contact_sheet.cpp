// Draws every picture of the catalogue at twice its size, labelled with its
// name, and writes the sheet as a binary PPM for review:
//   contact_sheet OUTPUT.ppm      (needs a display; see tools/contact-sheet.sh)
#include "render/gl_state.h"
#include "render/image_catalogue.h"
#include "render/primitives.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int SheetWidth = 1000;
constexpr int SheetHeight = 740;
constexpr int Gap = 6;
constexpr int LabelHeight = 14;

// Entries flow left to right like words, each a block of its frames under
// its name; a block wider than the sheet wraps its frames.
void drawSheet() {
    glClearColor(0.16f, 0.16f, 0.18f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    int blockX = Gap, lineTop = SheetHeight - Gap, lineHeight = 0;
    for (int i = 0; i < imageCatalogueSize; ++i) {
        const ImageSet& set = imageCatalogue[i].images;
        const int frameWidth = 2 * set.width + Gap, frameHeight = 2 * set.height + Gap;
        const int perRow = std::max(1, std::min(set.frameCount, (SheetWidth - 2 * Gap) / frameWidth));
        const int rows = (set.frameCount + perRow - 1) / perRow;
        const int blockWidth = std::max(perRow * frameWidth, 8 * static_cast<int>(std::strlen(imageCatalogue[i].name)));
        const int blockHeight = LabelHeight + rows * frameHeight;
        if (blockX + blockWidth > SheetWidth - Gap) {
            blockX = Gap;
            lineTop -= lineHeight + Gap;
            lineHeight = 0;
        }
        glColor3f(1.0f, 1.0f, 0.6f);
        drawText(Font::Small, imageCatalogue[i].name, blockX, lineTop - LabelHeight + 3);
        for (int frame = 0; frame < set.frameCount; ++frame) {
            const int x = blockX + (frame % perRow) * frameWidth;
            const int top = lineTop - LabelHeight - (frame / perRow) * frameHeight;
            drawImage(x, top - set.height,
                      Picture{static_cast<PictureSet>(i), static_cast<uint8_t>(frame)});  // top edge at y + height
        }
        blockX += blockWidth + 3 * Gap;
        lineHeight = std::max(lineHeight, blockHeight);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ppm\n", argv[0]);
        return 2;
    }
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(SheetWidth, SheetHeight);
    glutCreateWindow("Vellomar pictures");
    useDrawingArea(SheetWidth, SheetHeight);
    drawSheet();
    glFinish();

    std::vector<unsigned char> rgb(SheetWidth * SheetHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, SheetWidth, SheetHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    std::fprintf(out, "P6\n%d %d\n255\n", SheetWidth, SheetHeight);
    for (int row = SheetHeight - 1; row >= 0; --row) std::fwrite(&rgb[row * SheetWidth * 3], 1, SheetWidth * 3, out);
    return std::fclose(out) == 0 ? 0 : 1;
}
