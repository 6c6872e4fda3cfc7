// The list of saves a player chooses from when the ports keep several and
// the game folder has none: where each is, when it was saved, its health.
#pragma once

#include "profile/port_saves.h"

#include <cstdint>

struct SaveChooser {
    int32_t choice = 0;  // index into the list
    int32_t count = 0;   // saves in the list

    void start(int32_t saveCount) {
        count = saveCount;
        choice = 0;
    }
    // Up and Down: the ends stop the highlight.
    void choosePrevious() {
        if (choice > 0) --choice;
    }
    void chooseNext() {
        if (choice + 1 < count) ++choice;
    }
    // The whole screen: a title, as many saves as fit with the highlighted
    // one among them, and the keys.
    void draw(const PortSaveList& saves) const;
};

extern SaveChooser saveChooser;
