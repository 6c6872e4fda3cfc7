/*
 * Tests ItemSlot's type chooser and how slots load from and store to ProfileImage. The chooser
 * lays item types out as a grid of six columns: types 0 to 35 fill six rows and 36 to 39 form a
 * short last row. Moves wrap within their row or column, and the cases expect one itemCue per
 * move. A slot writes its byte only when Enter closes the chooser, and an unknown byte is kept as
 * read until a real type is chosen.
 */
#include "editors/item_slot.h"
#include "audio/sound_cue.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "render/image_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Runs one chooser move on a fresh slot that is already choosing and returns the type it lands on,
// so moves are tested without the profile.
int32_t after(int32_t type, void (ItemSlot::*move)()) {
    ItemSlot slot{};
    slot.type = type;
    slot.choosing = 1;
    (slot.*move)();
    return slot.type;
}

TEST(ItemChooser, EveryMoveStaysInTheGridAndTheOppositeMoveUndoesIt) {
    for (int32_t type = 0; type < ItemTypeCount; ++type) {
        SCOPED_TRACE(type);
        for (auto move :
             {&ItemSlot::chooserUp, &ItemSlot::chooserDown, &ItemSlot::chooserLeft, &ItemSlot::chooserRight}) {
            const int32_t moved = after(type, move);
            EXPECT_GE(moved, 0);
            EXPECT_LT(moved, ItemTypeCount);
        }
        // A move followed by its opposite must come back to the start, so every wrap must be
        // undone by the reverse wrap. For example, Up takes 0 to 36 and Down takes 36 back to 0.
        EXPECT_EQ(after(after(type, &ItemSlot::chooserUp), &ItemSlot::chooserDown), type);
        EXPECT_EQ(after(after(type, &ItemSlot::chooserLeft), &ItemSlot::chooserRight), type);
    }
}

TEST(ItemChooser, MovesWrapWithinTheirRowOrColumn) {
    struct Case {
        void (ItemSlot::*move)();
        int32_t from, to;
    };
    // Columns 4 and 5 have no entry in the last row, so Up from 4 goes to 34 and Down from 34
    // wraps to 4. Rows wrap too, so Left from 36 goes to 39.
    const Case cases[] = {
        {&ItemSlot::chooserUp, 0, 36},     {&ItemSlot::chooserUp, 4, 34},     {&ItemSlot::chooserUp, 5, 35},
        {&ItemSlot::chooserUp, 6, 0},      {&ItemSlot::chooserDown, 33, 39},  {&ItemSlot::chooserDown, 34, 4},
        {&ItemSlot::chooserDown, 36, 0},   {&ItemSlot::chooserDown, 39, 3},   {&ItemSlot::chooserLeft, 0, 5},
        {&ItemSlot::chooserLeft, 6, 11},   {&ItemSlot::chooserLeft, 36, 39},  {&ItemSlot::chooserRight, 5, 0},
        {&ItemSlot::chooserRight, 38, 39}, {&ItemSlot::chooserRight, 39, 36},
    };
    for (const Case& c : cases) {
        const int cues = itemCue.playCount;
        EXPECT_EQ(after(c.from, c.move), c.to) << "from " << c.from;
        EXPECT_EQ(itemCue.playCount - cues, 1) << "one cue per move, wraps included";
    }
}

class ItemSlotsInImage : public testing::Test {
protected:
    void SetUp() override {
        uiState = UiState{};
        // The image is filled with i*31+1, then the first five slots get types 1 to 5 and the rest
        // 0, which makes slot 5 the first empty one.
        for (int i = 0; i < ProfileImageSize; ++i) ProfileImage[i] = static_cast<unsigned char>(i * 31 + 1);
        for (int i = 0; i < ItemSlotCount; ++i)
            ProfileImage[ItemSlotFieldMap[i]] = static_cast<unsigned char>(i < 5 ? i + 1 : 0);

        loadAll();
    }
    void loadAll() {
        for (int i = 0; i < ItemSlotCount; ++i) {
            itemSlots[i] = ItemSlot{};
            itemSlots[i].load(i);
        }
    }
    std::vector<unsigned char> image() const { return {ProfileImage, ProfileImage + ProfileImageSize}; }
};

TEST_F(ItemSlotsInImage, ClosingTheChooserStoresExactlyTheSlotsByte) {
    ItemSlot& slot = itemSlots[5];  // the first empty slot
    std::vector<unsigned char> expected = image();
    const int cues = itemCue.playCount;
    uiState.altText = 1;

    slot.enter(5);
    EXPECT_EQ(slot.isChoosing(), 1);
    EXPECT_EQ(slot.itemType(), 0) << "the highlight starts on the slot's type";
    EXPECT_EQ(uiState.chooserOpen, 1);
    // Right from type 0 gives 1, and Down adds a row of six, giving 7.
    slot.chooserRight();
    slot.chooserDown();  // 7
    EXPECT_EQ(image(), expected) << "the highlight is not stored yet";
    slot.enter(5);

    expected[236] = 7;  // slot 5's byte
    EXPECT_EQ(image(), expected);
    EXPECT_EQ(slot.isChoosing(), 0);
    EXPECT_EQ(uiState.chooserOpen, 0);
    EXPECT_EQ(uiState.altText, 0);
    EXPECT_EQ(slot.icon, itemIcon(18)) << "item 7 shows frame 18";
    EXPECT_EQ(itemCue.playCount - cues, 2) << "opening and closing are silent";
}

TEST_F(ItemSlotsInImage, EverySlotStoresAndLoadsAtItsOwnOffset) {
    for (int index = 0; index < ItemSlotCount; ++index) {
        SCOPED_TRACE(index);
        std::vector<unsigned char> expected = image();
        ItemSlot& slot = itemSlots[index];
        slot.enter(index);
        slot.type = 39;
        slot.enter(index);
        expected[216 + 4 * index] = 39;  // 4-byte fields from offset 216
        EXPECT_EQ(image(), expected);
        ItemSlot loaded{};
        loaded.load(index);
        EXPECT_EQ(loaded.itemType(), 39);
        // For index 7, x is 96 + 64 × 1 = 160 and y is 311 − 32 × 1 = 279: columns are 64 apart
        // and each row sits 32 lower in y.
        EXPECT_EQ(loaded.x, 96 + 64 * (index % 6)) << "the tile's column";
        EXPECT_EQ(loaded.y, 311 - 32 * (index / 6)) << "the tile's row";
    }
}

TEST_F(ItemSlotsInImage, UnknownTypeBytesAreKeptUntilChosen) {
    for (int typeByte : {40, 41, 128, 255}) {
        SCOPED_TRACE(typeByte);
        // SetUp runs again so each byte value starts from the same image and a fresh uiState.
        SetUp();
        for (int i = 0; i < ItemSlotCount; ++i)
            ProfileImage[ItemSlotFieldMap[i]] = static_cast<unsigned char>(typeByte);
        loadAll();
        const std::vector<unsigned char> before = image();
        ItemSlot& slot = itemSlots[23];
        EXPECT_EQ(slot.itemType(), typeByte);
        EXPECT_EQ(slot.icon, noItemIcon);

        slot.enter(23);
        slot.enter(23);
        EXPECT_EQ(image(), before) << "kept as read when nothing was chosen";

        slot.enter(23);
        // From an unknown type the first Left lands on 0, and the next Left wraps within row 0 to
        // 5.
        slot.chooserLeft();
        EXPECT_EQ(slot.itemType(), 0) << "the first move goes to a real type";
        slot.chooserLeft();
        EXPECT_EQ(slot.itemType(), 5);
        slot.enter(23);
        EXPECT_EQ(ProfileImage[ItemSlotFieldMap[23]], 5);
    }
}

}  // namespace
