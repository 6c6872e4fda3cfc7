/*
 * Keeps undo and redo over the profile's editable bytes: the four health bytes, each weapon slot's
 * fields and each item slot's byte, gathered into fixed-size snapshots through a compile-time
 * offset table. start makes the loaded state the only entry. noteConfirmedEdit appends a snapshot
 * when the bytes differ from the shown one, dropping any redone tail. undo and redo move the shown
 * index; show writes that snapshot back, reloads the weapon, item and health editors, and moves
 * focus to the first byte that changed. Until start runs, every call does nothing or returns
 * false.
 */
#include "editors/edit_history.h"

#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "profile/field_map.h"
#include "profile/profile_image.h"

#include <cstring>

EditHistory editHistory;

namespace {

// Enough for a long session without growing; past it the history grows.
constexpr std::size_t FirstCapacity = 256;

constexpr int HealthByteCount = 4;
constexpr int WeaponFieldCount = 7;

// at[i] is the profile offset of snapshot byte i: health first, then weapon fields slot by slot,
// then items. selectWhatChanged depends on this order to turn an index back into a slot.
struct OffsetTable {
    int at[SnapshotSize];
    constexpr OffsetTable() : at() {
        int n = 0;
        at[n++] = MaximumHealthLow;
        at[n++] = MaximumHealthHigh;
        at[n++] = CurrentHealthLow;
        at[n++] = CurrentHealthHigh;
        for (int slot = 0; slot < WeaponSlotCount; ++slot)
            for (int field = 0; field < WeaponFieldCount; ++field) at[n++] = WeaponSlotFieldMap[slot][field];
        for (int slot = 0; slot < ItemSlotCount; ++slot) at[n++] = ItemSlotFieldMap[slot];
    }
};
constexpr OffsetTable Offsets;
static_assert(HealthByteCount + WeaponSlotCount * WeaponFieldCount + ItemSlotCount == SnapshotSize,
              "every editable byte has its place");

void readSnapshot(EditSnapshot& bytes) {
    for (int i = 0; i < SnapshotSize; ++i) bytes.at[i] = static_cast<uint8_t>(readProfileByte(Offsets.at[i]));
}

void writeSnapshot(const EditSnapshot& bytes) {
    for (int i = 0; i < SnapshotSize; ++i) writeProfileByte(Offsets.at[i], bytes.at[i]);
}

// Runs after the bytes are written so that the editors show the restored values and not stale
// copies.
void reloadRecords() {
    for (int slot = 0; slot < WeaponSlotCount; ++slot) weaponSlots[slot].load(slot);
    for (int slot = 0; slot < ItemSlotCount; ++slot) itemSlots[slot].load(slot);
    healthEditor.loadFromProfile();
}

// Points the focus and selection at the first field that differs between
// two states, so the player sees what came back.
void selectWhatChanged(const EditSnapshot& from, const EditSnapshot& to) {
    int i = 0;
    while (i < SnapshotSize && from.at[i] == to.at[i]) ++i;
    if (i == SnapshotSize) return;
    // Example: the first difference at i = 21 lies in the weapon range, so the selected slot is
    // (21 - 4) / 7 = 2.
    if (i < HealthByteCount) {
        uiState.focus = FocusHealth;
    } else if (i < HealthByteCount + WeaponSlotCount * WeaponFieldCount) {
        uiState.focus = FocusWeapons;
        uiState.selectedWeaponSlot = (i - HealthByteCount) / WeaponFieldCount;
    } else {
        uiState.focus = FocusItems;
        uiState.selectedItemSlot = i - HealthByteCount - WeaponSlotCount * WeaponFieldCount;
    }
    // The counts came back with the bytes; a selection past the first empty
    // slot could not be reached by the keys.
    const int32_t lastWeapon =
        uiState.weaponSlotCount < WeaponSlotCount ? uiState.weaponSlotCount : WeaponSlotCount - 1;
    // With 3 items, the last reachable slot is 3, the first empty one; with every slot full it is
    // the last slot.
    const int32_t lastItem = uiState.itemSlotCount < ItemSlotCount ? uiState.itemSlotCount : ItemSlotCount - 1;
    if (uiState.selectedWeaponSlot > lastWeapon) uiState.selectedWeaponSlot = lastWeapon;
    if (uiState.selectedItemSlot > lastItem) uiState.selectedItemSlot = lastItem;
}

}  // namespace

void EditHistory::start() {
    // reserve only grows capacity, so a later start keeps the storage while resize(1) drops all
    // history.
    if (states.capacity() < FirstCapacity) states.reserve(FirstCapacity);
    states.resize(1);
    readSnapshot(states[0]);
    shown = 0;
}

void EditHistory::noteConfirmedEdit() {
    if (states.empty()) return;  // nothing loaded yet
    EditSnapshot now;
    readSnapshot(now);
    // Comparing against the shown snapshot keeps a confirmation that changed nothing out of the
    // history, so undo never steps over a no-op.
    if (std::memcmp(&now, &states[shown], sizeof now) == 0) return;
    // Example: with states A B C and B shown, a new edit D leaves A B D with D shown.
    states.resize(shown + 1);  // the undone edits are dropped
    states.push_back(now);
    ++shown;
}

bool EditHistory::undo() {
    if (shown == 0) return false;
    show(shown - 1);
    return true;
}

bool EditHistory::redo() {
    if (shown + 1 >= states.size()) return false;
    show(shown + 1);
    return true;
}

void EditHistory::show(std::size_t state) {
    // Remembers the old index so selectWhatChanged compares the state being left with the one now
    // shown.
    const std::size_t before = shown;
    shown = state;
    writeSnapshot(states[shown]);
    reloadRecords();
    selectWhatChanged(states[before], states[shown]);
}
