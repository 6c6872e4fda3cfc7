#include "app/display_scale.h"

#include "render/layout.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int LargestScale = 8;
constexpr int StandardDpi = 96;
// What a desktop keeps around a window at scale 1: the window manager's
// borders across; its title bar and a panel down. A scaled desktop draws
// them that much larger too.
constexpr int DesktopRoomAcross = 8, DesktopRoomDown = 64;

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

int desktopScale(const char* gdkScale, const char* resources) {
    if (const long desktop = wholeNumber(gdkScale)) return withinRange(desktop);
    return withinRange(static_cast<long>(xftDpi(resources) / StandardDpi));
}

WindowScale windowScaleOn(int requested, int desktop, int monitorWidth, int monitorHeight) {
    const int roomAcross = DesktopRoomAcross * desktop, roomDown = DesktopRoomDown * desktop;
    const auto fits = [&](int scale) {
        return FrameWidth * scale + roomAcross <= monitorWidth && FrameHeight * scale + roomDown <= monitorHeight;
    };
    if (requested >= 1 && requested <= LargestScale) return WindowScale{requested, !fits(requested)};
    int scale = withinRange(desktop);
    while (scale > 1 && !fits(scale)) --scale;
    return WindowScale{scale, false};
}

int fittingScale(int screenWidth, int screenHeight) {
    const int across = screenWidth / FrameWidth, down = screenHeight / FrameHeight;
    return withinRange(across < down ? across : down);
}
