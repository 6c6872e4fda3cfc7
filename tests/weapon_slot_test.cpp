/*
 * Tests WeaponSlot, the editing form for one weapon record in ProfileImage: a menu, a two-column
 * weapon chooser, and stats rows edited digit by digit. A table-driven test applies one operation
 * to a slot built from seven field values and checks the fields afterwards and how often weaponCue
 * played. The fixture tests fill the image with a byte pattern, load every slot from it, and after
 * store or enter compare the whole image with a copy in which only that slot's record, laid out by
 * fixtures::putWeapon, has changed.
 */
#include "editors/weapon_slot.h"
#include "audio/sound_cue.h"
#include "editors/ui_state.h"
#include "profile/profile_image.h"
#include "render/image_catalogue.h"
#include "tools/game_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The seven editable fields, all int32_t, in the order the case tables give them; operator==
// compares them as raw bytes.
struct Fields {
    int32_t menuChoice, editStep, type, level, exp, currentAmmo, maximumAmmo;
};

// Starts from a value-initialised slot, so every member the tables do not set, such as position
// and icon, is zero.
WeaponSlot slotWith(const Fields& f) {
    WeaponSlot slot{};
    slot.menuChoice = f.menuChoice;
    slot.editStep = f.editStep;
    slot.type = f.type;
    slot.level = f.level;
    slot.exp = f.exp;
    slot.currentAmmo = f.currentAmmo;
    slot.maximumAmmo = f.maximumAmmo;
    return slot;
}

Fields fieldsOf(const WeaponSlot& s) {
    return {s.menuChoice, s.editStep, s.type, s.level, s.exp, s.currentAmmo, s.maximumAmmo};
}

// EXPECT_EQ needs this; the printer below makes a mismatch show as named fields rather than a byte
// dump.
bool operator==(const Fields& a, const Fields& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::ostream& operator<<(std::ostream& out, const Fields& f) {
    return out << "{menu " << f.menuChoice << ", step " << f.editStep << ", type " << f.type << ", level " << f.level
               << ", exp " << f.exp << ", ammo " << f.currentAmmo << "/" << f.maximumAmmo << "}";
}

using Operation = std::function<void(WeaponSlot&)>;
// Types each character in turn, so digits("45") is two typeDigit calls; the lambda keeps the
// pointer, not the text, so it must outlive the operation, as literals do.
Operation digits(const char* typed) {
    return [typed](WeaponSlot& s) {
        for (const char* c = typed; *c; ++c) s.typeDigit(*c);
    };
}
const Operation up = [](WeaponSlot& s) { s.moveUp(); };
const Operation down = [](WeaponSlot& s) { s.moveDown(); };
const Operation sideways = [](WeaponSlot& s) { s.moveSideways(); };
const Operation erase = [](WeaponSlot& s) { s.eraseDigit(); };

// Weapon type values as the chooser uses them; 0 is No Weapon, and the cases below show rows 6, 8
// and 11 being skipped.
constexpr int32_t Snake = 1, PolarStar = 2, Fireball = 3, MachineGun = 4, MissileLauncher = 5, Bubbler = 7, Blade = 9,
                  SuperMissile = 10, Nemesis = 12, Spur = 13;

// cues is how many times weaponCue should play during the operation.
struct Case {
    const char* name;
    Fields before;
    Operation operation;
    Fields after;
    int cues;
};

// In these tables editStep 0 is the menu, whose menuChoice rows wrap between 1 (Change Weapon) and
// 3 (OK); editStep 1 is the chooser, where each move plays one cue; editSteps 2 to 6 are the stats
// rows level, exp, current ammo, maximum ammo and OK, used with menuChoice 2. Digits change
// nothing outside the stats rows.
TEST(WeaponSlotOperations, FollowTheFormStateMachine) {
    // As the cases show, a level digit replaces the level (1, 2, 3 taken, 0 and 7 refused); exp
    // appends and is clipped, so exp 5 with "7" becomes 57, cut to 29 for Snake at level 1 and 20
    // at level 3, level 0 using the level 1 limit and 255 the level 3 one; ammo takes up to four
    // digits, a digit typed on a value over 9999 drops it to 9999, and erasing removes the last
    // digit with no limit, 20000 becoming 2000.
    const Case cases[] = {
        // Menu.
        {"menu up wraps to OK", {1, 0, 2, 1, 0, 0, 0}, up, {3, 0, 2, 1, 0, 0, 0}, 0},
        {"menu up", {3, 0, 2, 1, 0, 0, 0}, up, {2, 0, 2, 1, 0, 0, 0}, 0},
        {"menu down wraps to Change Weapon", {3, 0, 2, 1, 0, 0, 0}, down, {1, 0, 2, 1, 0, 0, 0}, 0},
        {"menu sideways does nothing", {2, 0, 2, 1, 0, 0, 0}, sideways, {2, 0, 2, 1, 0, 0, 0}, 0},
        {"menu takes no digits", {2, 0, 2, 1, 0, 0, 0}, digits("3"), {2, 0, 2, 1, 0, 0, 0}, 0},
        // Chooser, within and across its two columns.
        {"down from Blade wraps to No Weapon", {1, 1, Blade, 1, 0, 0, 0}, down, {1, 1, 0, 1, 0, 0, 0}, 1},
        {"up from No Weapon goes to Blade", {1, 1, 0, 1, 0, 0, 0}, up, {1, 1, Blade, 1, 0, 0, 0}, 1},
        {"down from Spur goes to Super Missile", {1, 1, Spur, 1, 0, 0, 0}, down, {1, 1, SuperMissile, 1, 0, 0, 0}, 1},
        {"down from Super Missile skips row 11",
         {1, 1, SuperMissile, 1, 0, 0, 0},
         down,
         {1, 1, Nemesis, 1, 0, 0, 0},
         1},
        {"up from Super Missile wraps to Spur", {1, 1, SuperMissile, 1, 0, 0, 0}, up, {1, 1, Spur, 1, 0, 0, 0}, 1},
        {"up from Bubbler skips row 6", {1, 1, Bubbler, 1, 0, 0, 0}, up, {1, 1, MissileLauncher, 1, 0, 0, 0}, 1},
        {"down from Bubbler skips row 8", {1, 1, Bubbler, 1, 0, 0, 0}, down, {1, 1, Blade, 1, 0, 0, 0}, 1},
        {"up from Nemesis skips row 11", {1, 1, Nemesis, 1, 0, 0, 0}, up, {1, 1, SuperMissile, 1, 0, 0, 0}, 1},
        {"right from Fireball", {1, 1, Fireball, 1, 0, 0, 0}, sideways, {1, 1, Spur, 1, 0, 0, 0}, 1},
        {"right from Spur", {1, 1, Spur, 1, 0, 0, 0}, sideways, {1, 1, PolarStar, 1, 0, 0, 0}, 1},
        {"right from Snake", {1, 1, Snake, 1, 0, 0, 0}, sideways, {1, 1, Nemesis, 1, 0, 0, 0}, 1},
        {"right from No Weapon", {1, 1, 0, 1, 0, 0, 0}, sideways, {1, 1, SuperMissile, 1, 0, 0, 0}, 1},
        {"right from Super Missile", {1, 1, SuperMissile, 1, 0, 0, 0}, sideways, {1, 1, 0, 1, 0, 0, 0}, 1},
        {"right from Nemesis", {1, 1, Nemesis, 1, 0, 0, 0}, sideways, {1, 1, Snake, 1, 0, 0, 0}, 1},
        {"right from Blade", {1, 1, Blade, 1, 0, 0, 0}, sideways, {1, 1, Spur, 1, 0, 0, 0}, 1},
        {"chooser takes no digits", {1, 1, Snake, 1, 0, 0, 0}, digits("2"), {1, 1, Snake, 1, 0, 0, 0}, 0},
        // Stats rows: moves.
        {"level down to current ammo", {2, 2, 2, 1, 0, 0, 0}, down, {2, 4, 2, 1, 0, 0, 0}, 0},
        {"exp down to OK", {2, 3, 2, 1, 0, 0, 0}, down, {2, 6, 2, 1, 0, 0, 0}, 0},
        {"OK down to level", {2, 6, 2, 1, 0, 0, 0}, down, {2, 2, 2, 1, 0, 0, 0}, 0},
        {"level up to OK", {2, 2, 2, 1, 0, 0, 0}, up, {2, 6, 2, 1, 0, 0, 0}, 0},
        {"exp up to OK", {2, 3, 2, 1, 0, 0, 0}, up, {2, 6, 2, 1, 0, 0, 0}, 0},
        {"current ammo up to level", {2, 4, 2, 1, 0, 0, 0}, up, {2, 2, 2, 1, 0, 0, 0}, 0},
        {"exp sideways to level", {2, 3, 2, 1, 0, 0, 0}, sideways, {2, 2, 2, 1, 0, 0, 0}, 0},
        {"maximum ammo sideways to exp", {2, 5, 2, 1, 0, 0, 0}, sideways, {2, 3, 2, 1, 0, 0, 0}, 0},
        // Stats rows: digits.
        {"level refuses 7", {2, 2, 2, 2, 0, 0, 0}, digits("7"), {2, 2, 2, 2, 0, 0, 0}, 0},
        {"level refuses 0", {2, 2, 2, 2, 0, 0, 0}, digits("0"), {2, 2, 2, 2, 0, 0, 0}, 0},
        {"level takes 1", {2, 2, 2, 3, 0, 0, 0}, digits("1"), {2, 2, 2, 1, 0, 0, 0}, 0},
        {"level takes 3 whatever it was", {2, 2, 2, 1, 0, 0, 0}, digits("3"), {2, 2, 2, 3, 0, 0, 0}, 0},
        {"Snake level 1 exp clipped below threshold",
         {2, 3, Snake, 1, 5, 0, 0},
         digits("7"),
         {2, 3, Snake, 1, 29, 0, 0},
         0},
        {"Snake level 3 exp clipped to threshold",
         {2, 3, Snake, 3, 5, 0, 0},
         digits("7"),
         {2, 3, Snake, 3, 20, 0, 0},
         0},
        {"Polar Star level 2 exp clipped below threshold",
         {2, 3, PolarStar, 2, 5, 0, 0},
         digits("7"),
         {2, 3, PolarStar, 2, 19, 0, 0},
         0},
        {"exp takes two digits only", {2, 3, Snake, 1, 12, 0, 0}, digits("4"), {2, 3, Snake, 1, 12, 0, 0}, 0},
        {"exp 0 is replaced by the first digit", {2, 3, Snake, 1, 0, 0, 0}, digits("8"), {2, 3, Snake, 1, 8, 0, 0}, 0},
        {"Spur exp stays 0 at level 1", {2, 3, Spur, 1, 0, 0, 0}, digits("5"), {2, 3, Spur, 1, 0, 0, 0}, 0},
        {"Spur exp stays 0 at level 3", {2, 3, Spur, 3, 0, 0, 0}, digits("5"), {2, 3, Spur, 3, 0, 0, 0}, 0},
        {"level 3 with exp 29 is clipped by the next digit",
         {2, 3, Snake, 3, 29, 0, 0},
         digits("1"),
         {2, 3, Snake, 3, 20, 0, 0},
         0},
        {"level 0 uses the level 1 threshold", {2, 3, Snake, 0, 0, 0, 0}, digits("45"), {2, 3, Snake, 0, 29, 0, 0}, 0},
        {"level 255 uses the level 3 threshold",
         {2, 3, Snake, 255, 0, 0, 0},
         digits("45"),
         {2, 3, Snake, 255, 20, 0, 0},
         0},
        {"current ammo takes four digits", {2, 4, 2, 1, 0, 0, 0}, digits("12345"), {2, 4, 2, 1, 0, 1234, 0}, 0},
        {"maximum ammo 1234 refuses a fifth digit", {2, 5, 2, 1, 0, 0, 1234}, digits("5"), {2, 5, 2, 1, 0, 0, 1234}, 0},
        {"maximum ammo 20000 falls to 9999", {2, 5, 2, 1, 0, 0, 20000}, digits("1"), {2, 5, 2, 1, 0, 0, 9999}, 0},
        {"erasing the only digit gives 0", {2, 4, 2, 1, 0, 7, 0}, erase, {2, 4, 2, 1, 0, 0, 0}, 0},
        {"erasing the level gives level 0", {2, 2, 2, 3, 0, 0, 0}, erase, {2, 2, 2, 0, 0, 0, 0}, 0},
        {"erasing applies no limit", {2, 5, 2, 1, 0, 0, 20000}, erase, {2, 5, 2, 1, 0, 0, 2000}, 0},
        {"erasing in the OK row does nothing", {2, 6, 2, 1, 5, 6, 7}, erase, {2, 6, 2, 1, 5, 6, 7}, 0},
    };
    // weaponCue.playCount is shared and never reset here, so each case compares the count before
    // and after its own operation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponSlot slot = slotWith(c.before);
        const int cuesBefore = weaponCue.playCount;
        c.operation(slot);
        EXPECT_EQ(fieldsOf(slot), c.after);
        EXPECT_EQ(weaponCue.playCount - cuesBefore, c.cues);
    }
}

// SetUp fills ProfileImage with i * 13 + 5 truncated to a byte, so any 256 consecutive bytes
// differ and a write to a wrong offset shows, then loads every slot from that image.
class WeaponSlotInImage : public testing::Test {
protected:
    void SetUp() override {
        uiState = UiState{};
        for (int i = 0; i < ProfileImageSize; ++i) ProfileImage[i] = static_cast<unsigned char>(i * 13 + 5);

        for (int i = 0; i < WeaponSlotCount; ++i) {
            weaponSlots[i] = WeaponSlot{};
            weaponSlots[i].load(i);
        }
    }

    // The slot's bytes hold the record; every other byte is as it was.
    void expectImageHolds(int index, const std::vector<unsigned char>& before) {
        const WeaponSlot& s = weaponSlots[index];
        // Only this slot's record is rewritten from its current fields, so the whole-image
        // comparison fails on a wrong field, a wrong offset or any stray write.
        std::vector<unsigned char> expected = before;
        fixtures::putWeapon(expected.data(), index, {s.type, s.level, s.exp, s.currentAmmo, s.maximumAmmo});
        EXPECT_EQ(std::vector<unsigned char>(ProfileImage, ProfileImage + ProfileImageSize), expected);
    }
};

TEST_F(WeaponSlotInImage, EveryEnterStoresTheSlotAndNothingElse) {
    // Slot 1 is set to Polar Star, level 1, exp and ammo zero before the snapshot and reload, so
    // the snapshot already matches the slot.
    const int* f = WeaponSlotFieldMap[1];
    ProfileImage[f[WeaponFieldType]] = PolarStar;
    ProfileImage[f[WeaponFieldLevel]] = 1;
    ProfileImage[f[WeaponFieldExp]] = 0;
    // Covers the ammo columns, which lie from the maximum-ammo low byte to the current-ammo high
    // byte in the column numbering.
    for (int column = WeaponFieldMaximumAmmoLow; column <= WeaponFieldCurrentAmmoHigh; ++column)
        ProfileImage[f[column]] = 0;
    const std::vector<unsigned char> before(ProfileImage, ProfileImage + ProfileImageSize);
    // Right in the chooser turns Polar Star into Spur; in the stats rows level takes 2, the typed
    // 9 leaves exp 0 because Spur keeps exp 0, current ammo takes 300, maximum ammo is erased to 0
    // and then takes 7, and the last Enter, on OK, returns to the menu.
    WeaponSlot& slot = weaponSlots[1];
    slot.load(1);

    // Every Enter leaves the slot's bytes equal to the record.
    const auto enter = [&] {
        slot.enter(1);
        expectImageHolds(1, before);
    };
    // Change Weapon: Right to Spur, Enter. Change Stats: retype every row.
    const std::vector<std::function<void()>> keys = {
        [&] { slot.openMenu(); },
        enter,
        [&] { slot.moveSideways(); },
        enter,
        [&] { slot.moveDown(); },
        enter,
        [&] { slot.typeDigit('2'); },
        enter,
        [&] { slot.typeDigit('9'); },
        enter,
        [&] { digits("300")(slot); },
        enter,
        [&] {
            // Erasing the only digit leaves 0, and the next digit replaces that 0, giving 7.
            slot.eraseDigit();
            slot.typeDigit('7');
        },
        enter,
        enter,
    };
    for (const auto& key : keys) key();
    EXPECT_EQ(fieldsOf(slot), (Fields{MenuChangeStats, StepMenu, Spur, 2, 0, 300, 7}));
    // Current ammo 300 is stored low byte first: 300 = 1 × 256 + 44.
    EXPECT_EQ(ProfileImage[92], 44);
    EXPECT_EQ(ProfileImage[93], 1);
}

TEST_F(WeaponSlotInImage, EverySlotStoresAndLoadsAtItsOwnOffsets) {
    for (int index = 0; index < WeaponSlotCount; ++index) {
        SCOPED_TRACE(index);
        // Retaken for each slot, since earlier slots have already been stored.
        const std::vector<unsigned char> before(ProfileImage, ProfileImage + ProfileImageSize);
        WeaponSlot& slot = weaponSlots[index];
        slot.type = SuperMissile;
        slot.level = 3;
        slot.exp = 9;
        slot.currentAmmo = 300;
        slot.maximumAmmo = 1234;
        slot.store(index);
        expectImageHolds(index, before);
        WeaponSlot loaded{};
        loaded.load(index);
        EXPECT_EQ(fieldsOf(loaded), (Fields{0, 0, SuperMissile, 3, 9, 300, 1234}));
        // Tiles sit 80 apart from x 98, so slot 2 is at 258.
        EXPECT_EQ(loaded.x, 98 + 80 * index) << "the tile's place";
        EXPECT_EQ(loaded.y, 411);
    }
}

TEST_F(WeaponSlotInImage, OkClosesTheMenuAndStillStores) {
    WeaponSlot& slot = weaponSlots[0];
    const std::vector<unsigned char> before(ProfileImage, ProfileImage + ProfileImageSize);
    slot.openMenu();
    // From Change Weapon, up wraps to OK, as in the table above.
    slot.moveUp();  // OK
    slot.enter(0);
    EXPECT_EQ(slot.menuChoice, MenuClosed);
    expectImageHolds(0, before);
}

TEST_F(WeaponSlotInImage, ChooserOpensOnTheCurrentTypeAndCloses) {
    // The image holds Fireball before loading, so the chooser must open on the loaded type.
    ProfileImage[WeaponSlotFieldMap[2][WeaponFieldType]] = Fireball;
    WeaponSlot& slot = weaponSlots[2];
    slot.load(2);
    slot.openMenu();
    slot.enter(2);
    EXPECT_EQ(slot.editStep, StepChooser);
    EXPECT_EQ(slot.type, Fireball);
    EXPECT_EQ(uiState.chooserOpen, 1);
    slot.moveSideways();  // Spur, not yet in the image
    EXPECT_EQ(ProfileImage[WeaponSlotFieldMap[2][WeaponFieldType]], Fireball);
    slot.enter(2);
    EXPECT_EQ(uiState.chooserOpen, 0);
    EXPECT_EQ(slot.editStep, StepMenu);
    EXPECT_EQ(slot.menuChoice, MenuChangeWeapon);
    EXPECT_EQ(ProfileImage[WeaponSlotFieldMap[2][WeaponFieldType]], Spur);
    EXPECT_EQ(slot.icon, weaponIcon(9)) << "the icon follows the Enter: the Spur's";
}

TEST_F(WeaponSlotInImage, UnknownTypeBytesAreKeptUntilAnotherTypeIsPicked) {
    // Type bytes above Spur, the highest listed type, up to the byte maximum.
    for (int typeByte : {14, 100, 255}) {
        SCOPED_TRACE(typeByte);
        // Rerun so each pass starts from the same image; the previous pass wrote Blade into this
        // slot.
        SetUp();
        const int typeOffset = WeaponSlotFieldMap[3][WeaponFieldType];
        ProfileImage[typeOffset] = static_cast<unsigned char>(typeByte);
        ProfileImage[WeaponSlotFieldMap[3][WeaponFieldExp]] = 0;
        WeaponSlot& slot = weaponSlots[3];
        slot.load(3);
        EXPECT_EQ(slot.type, typeByte);
        EXPECT_EQ(slot.icon, noWeaponIcon) << "black icon";
        // A type with no listed limit reports -1, and exp then reaches 99 below.
        EXPECT_EQ(slot.expThreshold(), -1);

        slot.openMenu();
        slot.enter(3);  // chooser
        slot.enter(3);  // back, nothing picked
        slot.moveDown();
        slot.enter(3);  // stats: type digits into every row
        // The four rows before OK, level, exp, current ammo and maximum ammo, each get "99" and an
        // Enter.
        for (int row = 0; row < 4; ++row) {
            slot.typeDigit('9');
            slot.typeDigit('9');
            slot.enter(3);
        }
        EXPECT_EQ(ProfileImage[typeOffset], typeByte) << "kept as read";
        EXPECT_EQ(slot.exp, 99) << "no threshold limits an unknown weapon";

        slot.enter(3);  // OK: back to the menu
        slot.moveUp();  // Change Weapon
        slot.enter(3);
        const int cues = weaponCue.playCount;
        slot.moveUp();
        EXPECT_EQ(slot.type, 0) << "the first move lands on a listed type";
        slot.moveUp();
        EXPECT_EQ(slot.type, Blade);
        EXPECT_EQ(weaponCue.playCount - cues, 2);
        slot.enter(3);
        EXPECT_EQ(ProfileImage[typeOffset], Blade);
    }
}

}  // namespace
