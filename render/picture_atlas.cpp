#include "render/picture_atlas.h"

#include "render/gl_state.h"
#include "render/image_catalogue.h"
#include "render/shelf_packer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

// Texels of the texture per stored pixel, in each direction: every picture is
// drawn at twice its size, and with the texture at that size too, each texel
// lands on exactly one pixel, which the renderer copies without filtering.
constexpr int Scale = 2;
constexpr int AtlasWidth = 512;  // in stored pixels; the texture is twice as wide
constexpr int MaxPieceRows = 64;
constexpr int MaxPieces = 64;
constexpr int PaletteSize = 16;  // fill colours, one stored pixel each, in the last row

// Pieces are converted to BGRA at twice their size here, one at a time,
// before upload.
constexpr int MaxPieceTexels = AtlasWidth * MaxPieceRows * Scale * Scale;
unsigned char bgra[MaxPieceTexels * 4];

// Whole frames of one set of the catalogue, stacked as they are stored, the
// first stored row at row y. A tall set is cut into several pieces so that
// the texture stays small.
struct Piece {
    const unsigned char* pixels;
    int32_t width, rows;
    int32_t x, y;
};

// Where the frames of one set went: its first piece, and how many frames
// each of its pieces holds.
struct SetPieces {
    int firstPiece;
    int framesPerPiece;
};

constexpr int SetCount = static_cast<int>(std::size(PictureSetSizes));

// Every set fits a piece, and all their pieces fit the atlas: checked here,
// so that every picture of the catalogue can be drawn from it.
#define FITS(set, name, xpm, width, height, frames) \
    static_assert(width <= AtlasWidth && height <= MaxPieceRows, name " fits a piece");
PICTURE_SETS(FITS)
#undef FITS
// A piece holds as many whole frames of its set as fit in its rows.
constexpr int framesPerPiece(int32_t frameHeight) { return MaxPieceRows / frameHeight; }
constexpr int piecesFor(PictureSetSize size) {
    return (size.frameCount + framesPerPiece(size.height) - 1) / framesPerPiece(size.height);
}
constexpr int piecesNeeded() {
    int pieces = 0;
    for (const PictureSetSize& size : PictureSetSizes) pieces += piecesFor(size);
    return pieces;
}
static_assert(piecesNeeded() <= MaxPieces, "every picture has room in the atlas");

struct Atlas {
    Piece pieces[MaxPieces];
    int pieceCount = 0;
    SetPieces sets[SetCount];
    int32_t height = 0;
    float texelWidth = 0, texelHeight = 0;  // one stored pixel in texture coordinates
    GLuint texture = 0;
    GLuint program = 0;             // 0 where GL has no fragment programs
    uint32_t palette[PaletteSize];  // 0xRRGGBB of the colours uploaded into this texture
    int paletteCount = 0;
};
Atlas atlas;

// The texel as it is, like the pixels glDrawPixels wrote. A program this
// plain lets the software renderer copy a picture's rows instead of shading
// each pixel.
const char CopyTexelProgram[] =
    "!!ARBfp1.0\n"
    "TEX result.color, fragment.texcoord[0], texture[0], 2D;\n"
    "END\n";

void addPieces(int set, const ImageSet& images) {
    const int perPiece = framesPerPiece(images.height);
    atlas.sets[set] = SetPieces{atlas.pieceCount, perPiece};
    for (int first = 0; first < images.frameCount; first += perPiece) {
        const int frames = std::min(perPiece, images.frameCount - first);
        atlas.pieces[atlas.pieceCount++] = Piece{images.frame(first), images.width, frames * images.height, 0, 0};
    }
}

// Shelves, tallest pieces first: the layout depends only on the catalogue,
// so it is made once for every context.
void layOut() {
    for (int set = 0; set < imageCatalogueSize; ++set) addPieces(set, imageCatalogue[set].images);

    Piece* order[MaxPieces];
    for (int i = 0; i < atlas.pieceCount; ++i) order[i] = &atlas.pieces[i];
    std::stable_sort(order, order + atlas.pieceCount, [](const Piece* a, const Piece* b) { return a->rows > b->rows; });
    // The texture is as tall as the shelves need: no height refuses a piece.
    ShelfPacker packer{AtlasWidth, std::numeric_limits<int>::max()};
    for (int i = 0; i < atlas.pieceCount; ++i) packer.place(order[i]->width, order[i]->rows, order[i]->x, order[i]->y);
    atlas.height = packer.usedHeight() + 1;  // and the palette's row
    atlas.texelWidth = 1.0f / AtlasWidth;
    atlas.texelHeight = 1.0f / static_cast<float>(atlas.height);
}

// Each stored RGB pixel becomes 2 x 2 opaque BGRA texels.
void uploadPiece(const Piece& piece) {
    const int texelRow = piece.width * Scale;
    for (int row = 0; row < piece.rows; ++row) {
        unsigned char* out = bgra + static_cast<std::size_t>(row) * Scale * texelRow * 4;
        const unsigned char* in = piece.pixels + static_cast<std::size_t>(row) * piece.width * 3;
        for (int column = 0; column < piece.width; ++column, in += 3)
            for (int copy = 0; copy < Scale; ++copy, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
        std::memcpy(bgra + (static_cast<std::size_t>(row) * Scale + 1) * texelRow * 4,
                    bgra + static_cast<std::size_t>(row) * Scale * texelRow * 4,
                    static_cast<std::size_t>(texelRow) * 4);
    }
    uploadTexels(piece.x * Scale, piece.y * Scale, texelRow, piece.rows * Scale, GL_BGRA, bgra);
}

void upload() {
    if (atlas.pieceCount == 0) layOut();
    atlas.texture = makePixelTexture(AtlasWidth * Scale, atlas.height * Scale);
    for (int i = 0; i < atlas.pieceCount; ++i) uploadPiece(atlas.pieces[i]);
    atlas.program = makeFragmentProgram(CopyTexelProgram);
    forgetDrawingMode();  // the texture and program bindings changed
}

}  // namespace

bool usePaletteColour(uint8_t red, uint8_t green, uint8_t blue) {
    if (atlas.texture == 0) upload();
    const uint32_t colour = static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
    int entry = 0;
    while (entry < atlas.paletteCount && atlas.palette[entry] != colour) ++entry;
    if (entry == PaletteSize) return false;
    const int32_t row = atlas.height - 1;
    if (entry == atlas.paletteCount) {
        const unsigned char texels[Scale * Scale * 4] = {blue, green, red, 255, blue, green, red, 255,
                                                         blue, green, red, 255, blue, green, red, 255};
        glBindTexture(GL_TEXTURE_2D, atlas.texture);
        uploadTexels(entry * Scale, row * Scale, Scale, Scale, GL_BGRA, texels);
        forgetDrawingMode();  // the texture binding changed
        atlas.palette[atlas.paletteCount++] = colour;
    }
    useDrawingMode(DrawingMode::Pictures, atlas.texture, atlas.program);
    glTexCoord2f((static_cast<float>(entry) + 0.5f) * atlas.texelWidth,
                 (static_cast<float>(row) + 0.5f) * atlas.texelHeight);
    return true;
}

void drawFromPictureAtlas(int32_t x, int32_t y, Picture picture, int32_t rows) {
    if (atlas.texture == 0) upload();
    const SetPieces& set = atlas.sets[static_cast<int>(picture.set)];
    const Piece& piece = atlas.pieces[set.firstPiece + picture.frame / set.framesPerPiece];
    const int32_t width = picture.width(), height = rows;
    const int32_t placeX = piece.x, placeY = piece.y + picture.frame % set.framesPerPiece * picture.height();

    useDrawingMode(DrawingMode::Pictures, atlas.texture, atlas.program);
    const float left = static_cast<float>(placeX) * atlas.texelWidth;
    const float right = static_cast<float>(placeX + width) * atlas.texelWidth;
    const float top = static_cast<float>(placeY) * atlas.texelHeight;  // the first stored row
    const float bottom = static_cast<float>(placeY + height) * atlas.texelHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(left, top);
    glVertex2i(x, y + height);
    glTexCoord2f(right, top);
    glVertex2i(x + 2 * width, y + height);
    glTexCoord2f(right, bottom);
    glVertex2i(x + 2 * width, y - height);
    glTexCoord2f(left, bottom);
    glVertex2i(x, y - height);
    glEnd();
}

void forgetPictureAtlas() {
    atlas.texture = 0;
    atlas.program = 0;
    atlas.paletteCount = 0;
}
