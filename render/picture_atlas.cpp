#include "render/picture_atlas.h"

#include "render/gl_state.h"
#include "render/image_catalogue.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr int AtlasWidth = 512;
constexpr int MaxBlocks = 32;
constexpr int MaxFrames = 128;

// Blocks are converted to BGRA here, a block at a time, before upload.
constexpr int MaxBlockTexels = 32 * 1024;
unsigned char bgra[MaxBlockTexels * 4];

// Icons of types that have none are copies of all-black bytes; black is a
// picture of the atlas too.
constexpr int BlackWidth = 32;
constexpr int BlackHeight = 16;
const unsigned char blackIcon[BlackWidth * BlackHeight * 3] = {};

// One set of the catalogue as a block of the texture: its frames stacked as
// they are stored, the first stored row at texel row y.
struct Block {
    const unsigned char* pixels;
    int32_t width, rows;
    int32_t x, y;
};

// One frame of a block, found by its bytes when a copy of it is drawn.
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
    Block blocks[MaxBlocks];
    int blockCount = 0;
    Frame frames[MaxFrames];
    int frameCount = 0;
    int32_t height = 0;
    float texelWidth = 0, texelHeight = 0;  // the size of one texel in texture coordinates
    GLuint texture = 0;
};
Atlas atlas;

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

void addFrame(const unsigned char* pixels, int32_t width, int32_t height, const Block& block, int32_t row) {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    atlas.frames[atlas.frameCount++] = Frame{hashBytes(pixels, bytes), width, height, pixels, block.x, block.y + row};
}

// Shelves, tallest blocks first: the layout depends only on the catalogue,
// so it is made once for every context.
void layOut() {
    for (int i = 0; i < imageCatalogueSize; ++i) {
        const ImageSet& set = imageCatalogue[i].images;
        atlas.blocks[atlas.blockCount++] = Block{set.pixels, set.width, set.height * set.frameCount, 0, 0};
    }
    atlas.blocks[atlas.blockCount++] = Block{blackIcon, BlackWidth, BlackHeight, 0, 0};

    Block* order[MaxBlocks];
    for (int i = 0; i < atlas.blockCount; ++i) order[i] = &atlas.blocks[i];
    std::stable_sort(order, order + atlas.blockCount, [](const Block* a, const Block* b) { return a->rows > b->rows; });
    int32_t x = 0, y = 0, shelfHeight = 0;
    for (int i = 0; i < atlas.blockCount; ++i) {
        Block& block = *order[i];
        if (x + block.width > AtlasWidth) {
            x = 0;
            y += shelfHeight;
            shelfHeight = 0;
        }
        block.x = x;
        block.y = y;
        x += block.width;
        shelfHeight = std::max(shelfHeight, block.rows);
    }
    atlas.height = y + shelfHeight;
    atlas.texelWidth = 1.0f / AtlasWidth;
    atlas.texelHeight = 1.0f / static_cast<float>(atlas.height);

    for (int i = 0; i < imageCatalogueSize; ++i) {
        const ImageSet& set = imageCatalogue[i].images;
        for (int frame = 0; frame < set.frameCount; ++frame)
            addFrame(set.frame(frame), set.width, set.height, atlas.blocks[i], frame * set.height);
    }
    const Block& black = atlas.blocks[atlas.blockCount - 1];
    addFrame(blackIcon, weaponIconSheet.width, weaponIconSheet.height, black, 0);
    addFrame(blackIcon, itemIconSheet.width, itemIconSheet.height, black, 0);
}

void upload() {
    if (atlas.blockCount == 0) layOut();
    atlas.texture = makePixelTexture(AtlasWidth, atlas.height);
    // Every width is a multiple of 4, so the rows are packed under the
    // default alignment; whatever the caller set is put back afterwards.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    for (int i = 0; i < atlas.blockCount; ++i) {
        const Block& b = atlas.blocks[i];
        const int texels = b.width * b.rows;
        if (texels > MaxBlockTexels) {  // GL converts it, more slowly
            glTexSubImage2D(GL_TEXTURE_2D, 0, b.x, b.y, b.width, b.rows, GL_RGB, GL_UNSIGNED_BYTE, b.pixels);
            continue;
        }
        for (int t = 0; t < texels; ++t) {
            bgra[4 * t] = b.pixels[3 * t + 2];
            bgra[4 * t + 1] = b.pixels[3 * t + 1];
            bgra[4 * t + 2] = b.pixels[3 * t];
            bgra[4 * t + 3] = 255;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, b.x, b.y, b.width, b.rows, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    }
    glPopClientAttrib();
    forgetDrawingMode();  // the texture binding changed
}

// Where in the texture the rows starting at `pixels` are: a pointer into a
// block gives its row directly; anything else is matched by its bytes.
bool find(const unsigned char* pixels, int32_t width, int32_t height, Place& place) {
    for (int i = 0; i < atlas.blockCount; ++i) {
        const Block& b = atlas.blocks[i];
        const std::ptrdiff_t rowBytes = b.width * 3;
        const std::ptrdiff_t offset = pixels - b.pixels;
        if (pixels < b.pixels || offset >= rowBytes * b.rows) continue;
        const int32_t row = static_cast<int32_t>(offset / rowBytes);
        if (width != b.width || offset % rowBytes != 0 || row + height > b.rows) return false;
        place = Place{b.x, b.y + row};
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

bool drawFromPictureAtlas(int32_t x, int32_t y, int32_t width, int32_t height, const unsigned char* pixels) {
    if (atlas.texture == 0) upload();
    Place place;
    if (!find(pixels, width, height, place)) return false;

    useDrawingMode(DrawingMode::Pictures, atlas.texture);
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

void forgetPictureAtlas() { atlas.texture = 0; }
