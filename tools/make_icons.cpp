// Writes the menu icon into a hicolor icon tree:
//   make_icons DIR ID SIZE...  ->  DIR/<SIZE>x<SIZE>/apps/ID.png for each SIZE,
//                                  DIR/scalable/apps/ID.svg
// The icon is pixel art drawn for 16, 24 and 32 pixels (desktop/icon_*.xpm).
// A size with no drawing of its own is the largest drawing that divides it,
// enlarged by that whole factor, so every pixel stays a sharp square; the
// scalable icon is the largest drawing as squares of vector colour.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

#include "desktop/icon_16.xpm"
#include "desktop/icon_24.xpm"
#include "desktop/icon_32.xpm"

struct Rgba {
    unsigned char red = 0, green = 0, blue = 0, alpha = 0;  // alpha 0: transparent

    bool operator==(const Rgba& other) const {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
};

struct Picture {
    int size = 0;
    std::vector<Rgba> pixels;  // size x size, top row first

    const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y * size + x)]; }
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_icons: %s\n", what.c_str());
    std::exit(1);
}

// A square XPM with one character a pixel, its colours "#rrggbb" or None
// (transparent).
template <size_t lineCount>
Picture decodeXpm(const char* const (&xpm)[lineCount], const char* name) {
    int width = 0, height = 0, colourCount = 0, charsPerPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colourCount, &charsPerPixel) != 4 || width != height ||
        charsPerPixel != 1 || lineCount != static_cast<size_t>(1 + colourCount + height))
        fail(std::string(name) + ": not a square XPM of one character a pixel");

    std::map<char, Rgba> palette;
    for (int i = 0; i < colourCount; ++i) {
        const char* line = xpm[1 + i];
        unsigned red, green, blue;
        if (std::strcmp(line + 1, " c None") == 0)
            palette[line[0]] = Rgba{};
        else if (std::sscanf(line + 1, " c #%2x%2x%2x", &red, &green, &blue) == 3 && std::strlen(line) == 11)
            palette[line[0]] = Rgba{static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                    static_cast<unsigned char>(blue), 255};
        else
            fail(std::string(name) + ": colour line \"" + line + "\" is not \"x c #rrggbb\" or \"x c None\"");
    }

    Picture picture;
    picture.size = width;
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colourCount + y];
        if (std::strlen(row) != static_cast<size_t>(width))
            fail(std::string(name) + ": row " + std::to_string(y) + " is not " + std::to_string(width) + " wide");
        for (int x = 0; x < width; ++x) {
            const auto colour = palette.find(row[x]);
            if (colour == palette.end()) fail(std::string(name) + ": a pixel's character is not in the palette");
            picture.pixels.push_back(colour->second);
        }
    }
    return picture;
}

Picture enlarged(const Picture& picture, int factor) {
    Picture large;
    large.size = picture.size * factor;
    for (int y = 0; y < large.size; ++y)
        for (int x = 0; x < large.size; ++x) large.pixels.push_back(picture.at(x / factor, y / factor));
    return large;
}

bool writePng(const std::string& path, const Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.size);
    image.height = static_cast<png_uint_32>(picture.size);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
    if (!ok) std::fprintf(stderr, "make_icons: %s: %s\n", path.c_str(), image.message);
    return ok;
}

std::string hexColour(const Rgba& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

// One path a colour, each row's run of that colour a rectangle of it; the
// renderer is asked for crisp edges so the squares stay pixels at any size.
bool writeSvg(const std::string& path, const Picture& picture) {
    std::map<std::string, std::string> runsByColour;
    for (int y = 0; y < picture.size; ++y) {
        for (int x = 0; x < picture.size;) {
            const Rgba& colour = picture.at(x, y);
            int end = x + 1;
            while (end < picture.size && picture.at(end, y) == colour) ++end;
            if (colour.alpha != 0)
                runsByColour[hexColour(colour)] += "M" + std::to_string(x) + " " + std::to_string(y) + "h" +
                                                   std::to_string(end - x) + "v1h-" + std::to_string(end - x) + "z";
            x = end;
        }
    }
    const std::string size = std::to_string(picture.size);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size +
                      "\" shape-rendering=\"crispEdges\">\n";
    for (const auto& [colour, runs] : runsByColour) svg += "  <path fill=\"" + colour + "\" d=\"" + runs + "\"/>\n";
    svg += "</svg>\n";

    std::ofstream file(path, std::ios::binary);
    file << svg;
    file.close();
    return !file.fail();
}

bool makeFolders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DIR ID SIZE...\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1], id = argv[2];
    // Largest first, so each size takes the largest drawing that divides it.
    const Picture drawings[] = {decodeXpm(icon32Xpm, "icon_32.xpm"), decodeXpm(icon24Xpm, "icon_24.xpm"),
                                decodeXpm(icon16Xpm, "icon_16.xpm")};

    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const Picture* drawing = nullptr;
        for (const Picture& candidate : drawings)
            if (!drawing && size > 0 && size % candidate.size == 0) drawing = &candidate;
        if (!drawing) fail(std::string("no drawing divides the size ") + argv[i]);

        const std::string folder = directory + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!makeFolders(folder) || !writePng(folder + "/" + id + ".png", enlarged(*drawing, size / drawing->size)))
            fail("cannot write the " + std::to_string(size) + " pixel icon into " + folder);
    }

    const std::string folder = directory + "/scalable/apps";
    if (!makeFolders(folder) || !writeSvg(folder + "/" + id + ".svg", drawings[0]))
        fail("cannot write the scalable icon into " + folder);
    return 0;
}
