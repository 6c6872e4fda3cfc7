#include "app/monitors.h"

#include <algorithm>

namespace {

bool holds(const ScreenArea& area, int x, int y) {
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

// Pixels the two rectangles share; 64 bits, since two 8K monitors' worth
// of them overflow an int.
long long overlap(const ScreenArea& a, const ScreenArea& b) {
    const long long across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return across > 0 && down > 0 ? across * down : 0;
}

// Squared distance from the point to the nearest pixel of the area.
long long distanceSquared(const ScreenArea& area, int x, int y) {
    const long long across = x < area.x ? area.x - x : x >= area.x + area.width ? x - (area.x + area.width - 1) : 0;
    const long long down = y < area.y ? area.y - y : y >= area.y + area.height ? y - (area.y + area.height - 1) : 0;
    return across * across + down * down;
}

}  // namespace

int monitorOf(const ScreenArea monitors[], int count, const ScreenArea& window) {
    const int centreX = window.x + window.width / 2, centreY = window.y + window.height / 2;
    for (int i = 0; i < count; ++i)
        if (holds(monitors[i], centreX, centreY)) return i;
    // A centre in a gap between monitors of different sizes, or off them all.
    int best = 0;
    long long bestOverlap = 0;
    for (int i = 0; i < count; ++i) {
        const long long shared = overlap(monitors[i], window);
        if (shared > bestOverlap) best = i, bestOverlap = shared;
    }
    if (bestOverlap > 0) return best;
    for (int i = 1; i < count; ++i)
        if (distanceSquared(monitors[i], centreX, centreY) < distanceSquared(monitors[best], centreX, centreY))
            best = i;
    return best;
}
