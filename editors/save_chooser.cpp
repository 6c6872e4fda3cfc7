/*
 * Draws the screen that lists the saves to choose from: a title, a window of up to six saves that
 * scrolls so the highlighted one stays in view, scroll hints and the keys. Each save takes three
 * lines: its file name and place, its full path, then when it was saved and its health.
 */
#include "editors/save_chooser.h"

#include "render/primitives.h"

#include <climits>
#include <cstdio>
#include <cstring>

SaveChooser saveChooser;

namespace {

constexpr int32_t VisibleSaves = 6;
constexpr int32_t FirstSaveTop = 404;
constexpr int32_t SaveHeight = 60;
constexpr int32_t TextLeft = 40;

void drawSave(const PortSave& save, int32_t top, bool highlighted) {
    const char* slash = std::strrchr(save.path, '/');
    // Without a slash the whole path stands as the name.
    const char* name = slash ? slash + 1 : save.path;
    char line[PATH_MAX + 128];
    setTextColour(highlighted);
    if (highlighted) drawText(Font::Large, ">", 16, top);
    std::snprintf(line, sizeof line, "%s  (%s)", name, save.place);
    drawText(Font::Large, line, TextLeft, top);
    drawText(Font::Small, save.path, TextLeft, top - 15);
    char savedAt[32];
    formatSavedAt(save.savedAt, savedAt, sizeof savedAt);
    std::snprintf(line, sizeof line, "saved %s, %s", savedAt, save.health);
    drawText(Font::Small, line, TextLeft, top - 28);
}

}  // namespace

void SaveChooser::draw(const PortSaveList& saves) const {
    setWhite();
    drawText(Font::Large, "Choose a Save", 16, 446);
    // Below 6 the list starts at the first save; after that the highlighted save is the bottom
    // row: choice 8 shows saves 3 to 8.
    const int32_t first = choice < VisibleSaves ? 0 : choice - VisibleSaves + 1;
    for (int32_t i = first; i < count && i < saves.count && i < first + VisibleSaves; ++i)
        drawSave(saves.saves[i], FirstSaveTop - SaveHeight * (i - first), i == choice);
    setGrey();
    if (first > 0) drawText(Font::Small, "more above", 540, 446);
    // Shown when saves remain past the six in view.
    if (first + VisibleSaves < count) drawText(Font::Small, "more below", 540, 60);
    drawText(Font::Large, "Up, Down: choose   Enter: open   Escape: leave", 16, 24);
}
