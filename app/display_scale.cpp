#include "app/display_scale.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int LargestScale = 8;
constexpr int StandardDpi = 96;

int withinRange(long scale) { return scale < 1 ? 1 : scale > LargestScale ? LargestScale : static_cast<int>(scale); }

// A whole number and nothing else, or 0.
long wholeNumber(const char* text) {
    if (!text || *text < '0' || *text > '9') return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' ? value : 0;
}

// The value of "Xft.dpi:" at the start of one of the resource lines, or 0.
double xftDpi(const char* resources) {
    const char Name[] = "Xft.dpi:";
    for (const char* line = resources; line && *line;) {
        if (std::strncmp(line, Name, sizeof Name - 1) == 0) return std::strtod(line + sizeof Name - 1, nullptr);
        line = std::strchr(line, '\n');
        if (line) ++line;
    }
    return 0;
}

}  // namespace

int windowScale(int requested, const char* gdkScale, const char* resources) {
    if (requested >= 1 && requested <= LargestScale) return requested;
    if (const long desktop = wholeNumber(gdkScale)) return withinRange(desktop);
    return withinRange(static_cast<long>(xftDpi(resources) / StandardDpi));
}

int fittingScale(int screenWidth, int screenHeight) {
    const int across = screenWidth / 640, down = screenHeight / 480;
    return withinRange(across < down ? across : down);
}
