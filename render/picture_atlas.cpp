#include "render/picture_atlas.h"

#include "render/gl_state.h"
#include "render/image_catalogue.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Texels of the texture per stored pixel, in each direction: every picture is
// drawn at twice its size, and with the texture at that size too, each texel
// lands on exactly one pixel, which the renderer copies without filtering.
constexpr int Scale = 2;
constexpr int AtlasWidth = 512;  // in stored pixels; the texture is twice as wide
constexpr int MaxPieceRows = 64;
constexpr int MaxPieces = 64;
constexpr int MaxFrames = 128;
constexpr int PaletteSize = 16;  // fill colours, one stored pixel each, in the last row

// Pieces are converted to BGRA at twice their size here, one at a time,
// before upload.
constexpr int MaxPieceTexels = AtlasWidth * MaxPieceRows * Scale * Scale;
unsigned char bgra[MaxPieceTexels * 4];

// Icons of types that have none are copies of all-black bytes; black is a
// picture of the atlas too.
constexpr int BlackWidth = 32;
constexpr int BlackHeight = 16;
const unsigned char blackIcon[BlackWidth * BlackHeight * 3] = {};

// Whole frames of one set of the catalogue, stacked as they are stored, the
// first stored row at row y. A tall set is cut into several pieces so that
// the texture stays small.
struct Piece {
    const unsigned char* pixels;
    int32_t width, rows, frameHeight;
    int32_t x, y;
};

// One frame, found by its bytes when a copy of it is drawn.
struct Frame {
    uint64_t hash;
    int32_t width, height;
    const unsigned char* pixels;
    int32_t x, y;
};

struct Place {
    int32_t x, y;
};

struct Atlas {
    Piece pieces[MaxPieces];
    int pieceCount = 0;
    Frame frames[MaxFrames];
    int frameCount = 0;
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

uint64_t hashBytes(const unsigned char* bytes, std::size_t count) {
    uint64_t hash = 14695981039346656037u;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 1099511628211u;
    }
    for (; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211u;
    return hash;
}

// A frame too large for a piece stays out of the atlas: glDrawPixels draws it.
void addPieces(const unsigned char* pixels, int32_t width, int32_t height, int frameCount) {
    if (width > AtlasWidth || height > MaxPieceRows) return;
    const int framesPerPiece = MaxPieceRows / height;
    for (int first = 0; first < frameCount && atlas.pieceCount < MaxPieces; first += framesPerPiece) {
        const int frames = std::min(framesPerPiece, frameCount - first);
        atlas.pieces[atlas.pieceCount++] =
            Piece{pixels + static_cast<std::size_t>(first) * width * height * 3, width, frames * height, height, 0, 0};
    }
}

void addFrame(const unsigned char* pixels, int32_t width, int32_t height, int32_t x, int32_t y) {
    if (atlas.frameCount == MaxFrames) return;  // a copy of it is drawn by glDrawPixels
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    atlas.frames[atlas.frameCount++] = Frame{hashBytes(pixels, bytes), width, height, pixels, x, y};
}

// Shelves, tallest pieces first: the layout depends only on the catalogue,
// so it is made once for every context.
void layOut() {
    addPieces(blackIcon, BlackWidth, BlackHeight, 1);
    for (int i = 0; i < imageCatalogueSize; ++i) {
        const ImageSet& set = imageCatalogue[i].images;
        addPieces(set.pixels, set.width, set.height, set.frameCount);
    }

    Piece* order[MaxPieces];
    for (int i = 0; i < atlas.pieceCount; ++i) order[i] = &atlas.pieces[i];
    std::stable_sort(order, order + atlas.pieceCount, [](const Piece* a, const Piece* b) { return a->rows > b->rows; });
    int32_t x = 0, y = 0, shelfHeight = 0;
    for (int i = 0; i < atlas.pieceCount; ++i) {
        Piece& piece = *order[i];
        if (x + piece.width > AtlasWidth) {
            x = 0;
            y += shelfHeight;
            shelfHeight = 0;
        }
        piece.x = x;
        piece.y = y;
        x += piece.width;
        shelfHeight = std::max(shelfHeight, piece.rows);
    }
    atlas.height = y + shelfHeight + 1;  // and the palette's row
    atlas.texelWidth = 1.0f / AtlasWidth;
    atlas.texelHeight = 1.0f / static_cast<float>(atlas.height);

    const Piece& black = atlas.pieces[0];
    for (int i = 1; i < atlas.pieceCount; ++i) {
        const Piece& p = atlas.pieces[i];
        for (int32_t row = 0; row < p.rows; row += p.frameHeight)
            addFrame(p.pixels + static_cast<std::size_t>(row) * p.width * 3, p.width, p.frameHeight, p.x, p.y + row);
    }
    addFrame(blackIcon, weaponIconSheet.width, weaponIconSheet.height, black.x, black.y);
    addFrame(blackIcon, itemIconSheet.width, itemIconSheet.height, black.x, black.y);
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

// Where in the texture the rows starting at `pixels` are: a pointer into a
// piece gives its row directly; anything else is matched by its bytes.
bool find(const unsigned char* pixels, int32_t width, int32_t height, Place& place) {
    for (int i = 0; i < atlas.pieceCount; ++i) {
        const Piece& p = atlas.pieces[i];
        const std::ptrdiff_t rowBytes = p.width * 3;
        const std::ptrdiff_t offset = pixels - p.pixels;
        if (pixels < p.pixels || offset >= rowBytes * p.rows) continue;
        const int32_t row = static_cast<int32_t>(offset / rowBytes);
        if (width != p.width || offset % rowBytes != 0 || row + height > p.rows) return false;
        place = Place{p.x, p.y + row};
        return true;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    const uint64_t hash = hashBytes(pixels, bytes);
    for (int i = 0; i < atlas.frameCount; ++i) {
        const Frame& f = atlas.frames[i];
        if (f.hash == hash && f.width == width && f.height == height && std::memcmp(f.pixels, pixels, bytes) == 0) {
            place = Place{f.x, f.y};
            return true;
        }
    }
    return false;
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

bool drawFromPictureAtlas(int32_t x, int32_t y, int32_t width, int32_t height, const unsigned char* pixels) {
    if (atlas.texture == 0) upload();
    Place place;
    if (!find(pixels, width, height, place)) return false;

    useDrawingMode(DrawingMode::Pictures, atlas.texture, atlas.program);
    const float left = static_cast<float>(place.x) * atlas.texelWidth;
    const float right = static_cast<float>(place.x + width) * atlas.texelWidth;
    const float top = static_cast<float>(place.y) * atlas.texelHeight;  // the first stored row
    const float bottom = static_cast<float>(place.y + height) * atlas.texelHeight;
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
    return true;
}

void forgetPictureAtlas() {
    atlas.texture = 0;
    atlas.program = 0;
    atlas.paletteCount = 0;
}
