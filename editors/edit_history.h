// Undo and redo of confirmed edits: the bytes of the save the editors change,
// as they were when the save was loaded and after every confirmed edit since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of the save image the editors write: the health words, each
// weapon slot's type, level, exp and the two ammunition words, each item
// slot's type.
constexpr int SnapshotSize = 63;

struct EditSnapshot {
    uint8_t at[SnapshotSize];
};

struct EditHistory {
    // states[0] as loaded, states[n] after the n-th confirmed edit; the
    // image holds states[shown].
    std::vector<EditSnapshot> states;
    std::size_t shown = 0;

    // Forgets every edit: the image as it is now becomes the first state.
    void start();
    // Records the image as a new state when a key changed it; an edit made
    // after an undo drops the edits that were undone.
    void noteConfirmedEdit();
    // Puts the state before (or after) the shown one back into the image,
    // reloads every record from it and selects what changed. False, and
    // nothing done, when there is nothing to undo (or redo).
    bool undo();
    bool redo();

private:
    void show(std::size_t state);
};

extern EditHistory editHistory;
