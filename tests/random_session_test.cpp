// Long random editing sessions on random profiles: every key the editor
// knows and many it does not, real frames drawn into a real window, saves
// now and then. After every key the records stay in range, only the 63
// editable bytes of the save can ever differ from the file that was loaded,
// and a model of the editor written apart from it (tests/support/
// editor_model.h) predicts every byte of the image, every saved file and
// whether the title would say "*Vellomar".
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/saving.h"
#include "editors/health_editor.h"
#include "editors/item_slot.h"
#include "editors/quit_prompt.h"
#include "editors/ui_state.h"
#include "editors/weapon_slot.h"
#include "profile/profile_image.h"
#include "render/frame_cache.h"
#include "tests/support/editable_bytes.h"
#include "tests/support/editor_model.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/keys.h"
#include "tools/temp_game_dir.h"

#include <GL/glut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>

namespace {

using fixtures::Bytes;

// Seeds and keys per seed; VELLOMAR_RANDOM_SEEDS and VELLOMAR_RANDOM_KEYS
// make a longer or shorter run.
constexpr int DefaultSeeds = 25, DefaultKeys = 20000;
int setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// The 63 bytes the editor may change: the health words, the low bytes of
// the weapon fields and the item types.
struct EditableByteSet {
    bool at[ProfileImageSize] = {};
    EditableByteSet() {
        for (int offset : EditableBytes) at[offset] = true;
    }
};
const EditableByteSet editable;

bool editableByte(int offset) { return editable.at[offset]; }

Bytes randomProfile(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    const int shape = std::uniform_int_distribution<int>(0, 9)(random);
    const std::size_t size = shape < 6   ? 1540
                             : shape < 8 ? std::uniform_int_distribution<std::size_t>(0, 1539)(random)
                                         : std::uniform_int_distribution<std::size_t>(1541, 4000)(random);
    Bytes profile(size);
    for (auto& b : profile) b = static_cast<unsigned char>(byte(random));
    // Mostly real types and levels, so the forms and choosers get used.
    for (int slot = 0; slot < WeaponSlotCount; ++slot) {
        const int* f = WeaponSlotFieldMap[slot];
        if (f[WeaponFieldType] < static_cast<int>(size) && byte(random) < 200)
            profile[f[WeaponFieldType]] = static_cast<unsigned char>(byte(random) % 14);
        if (f[WeaponFieldLevel] < static_cast<int>(size) && byte(random) < 200)
            profile[f[WeaponFieldLevel]] = static_cast<unsigned char>(1 + byte(random) % 3);
    }
    for (int slot = 0; slot < ItemSlotCount; ++slot)
        if (ItemSlotFieldMap[slot] < static_cast<int>(size) && byte(random) < 220)
            profile[ItemSlotFieldMap[slot]] = static_cast<unsigned char>(byte(random) % 40);
    // Now and then exactly n leading items, n from 0 to 24, so that every
    // count the selection moves depend on comes up, the edges most.
    if (byte(random) < 100) {
        // Half of them at the edges of the counts the moves tell apart.
        constexpr int Edges[] = {5, 6, 12, 13, 18, 19, 23, 24};
        const int filled =
            byte(random) < 128 ? Edges[byte(random) % 8] : std::uniform_int_distribution<int>(0, ItemSlotCount)(random);
        for (int slot = 0; slot < ItemSlotCount; ++slot)
            if (ItemSlotFieldMap[slot] < static_cast<int>(size))
                profile[ItemSlotFieldMap[slot]] = static_cast<unsigned char>(slot < filled ? 1 + byte(random) % 39 : 0);
    }
    return profile;
}

Key randomKey(std::mt19937& random) {
    std::uniform_int_distribution<int> perMille(0, 999);
    const int modifiers = perMille(random) < 850 ? 0 : std::uniform_int_distribution<int>(0, 7)(random);
    const int kind = perMille(random);
    if (kind < 450) return {true, GLUT_KEY_LEFT + std::uniform_int_distribution<int>(0, 3)(random), modifiers};
    if (kind < 650) return {false, 13, modifiers};
    if (kind < 800) return {false, '0' + std::uniform_int_distribution<int>(0, 9)(random), modifiers};
    if (kind < 850) return {false, 8, modifiers};
    if (kind < 870) return {false, kind % 2 ? 'x' : 'X', modifiers};
    if (kind < 874) return {false, 19, GLUT_ACTIVE_CTRL};  // Ctrl+S
    if (kind < 890) return {false, 27, modifiers};         // Escape
    if (kind < 914) return {true, 112 + std::uniform_int_distribution<int>(0, 5)(random), modifiers};
    if (kind < 944) return {true, std::uniform_int_distribution<int>(1, 200)(random), modifiers};
    if (kind < 960) return {false, 26, GLUT_ACTIVE_CTRL};                      // Ctrl+Z
    if (kind < 968) return {false, 26, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT};  // Ctrl+Shift+Z
    if (kind < 976) return {false, 25, GLUT_ACTIVE_CTRL};                      // Ctrl+Y
    return {false, std::uniform_int_distribution<int>(0, 255)(random), modifiers};
}

// Keys that would end the process (Save or Don't Save in the exit prompt)
// or switch the display mode are left to the end-to-end tests.
bool endsOrSwitchesMode(const Key& key) {
    if (key.special || key.code != 13) return false;
    if (key.modifiers == GLUT_ACTIVE_ALT) return true;
    return key.modifiers != GLUT_ACTIVE_CTRL && uiState.focus == FocusExit &&
           (quitPrompt.choice == ChoiceSave || quitPrompt.choice == ChoiceDontSave);
}

// A health field, once emptied by Enter or given a digit, stays within 0 to
// 32767; a loaded value may be larger until then, or again after Escape.
struct HealthWatch {
    bool currentRetyped = false, maximumRetyped = false;
    void observe(const Key& key, int stepBefore) {
        const bool digit = !key.special && key.code >= '0' && key.code <= '9';
        const bool enter = !key.special && key.code == 13;
        if ((digit && stepBefore == 1) || (enter && stepBefore == 0 && healthEditor.step == 1)) currentRetyped = true;
        if ((digit && stepBefore == 2) || (enter && stepBefore == 1 && healthEditor.step == 2)) maximumRetyped = true;
        // Escape takes both back to the image's values, which may be loaded ones.
        const bool escape = !key.special && key.code == 27;
        if (escape && stepBefore != 0 && healthEditor.step == 0) currentRetyped = maximumRetyped = false;
        // So do Ctrl+Z and Ctrl+Y, and an undo may bring back loaded values.
        const bool undoOrRedo = !key.special && (key.code == 25 || key.code == 26);
        if (undoOrRedo) currentRetyped = maximumRetyped = false;
    }
};

std::string brokenInvariant(const Bytes& loaded, const HealthWatch& health) {
    std::ostringstream why;
    if (uiState.focus < FocusHealth || uiState.focus > FocusExit) why << "focus " << uiState.focus;
    if (uiState.selectedWeaponSlot < 0 || uiState.selectedWeaponSlot > 4)
        why << "weapon selection " << uiState.selectedWeaponSlot;
    if (uiState.selectedItemSlot < 0 || uiState.selectedItemSlot > 23)
        why << "item selection " << uiState.selectedItemSlot;
    if (uiState.weaponSlotCount < 0 || uiState.weaponSlotCount > 5) why << "weapon count " << uiState.weaponSlotCount;
    if (uiState.itemSlotCount < 0 || uiState.itemSlotCount > 24) why << "item count " << uiState.itemSlotCount;

    int choosers = 0;
    for (int i = 0; i < WeaponSlotCount; ++i) {
        const WeaponSlot& s = weaponSlots[i];
        const bool consistent = s.menuChoice >= 0 && s.menuChoice <= 3 && s.editStep >= 0 && s.editStep <= 6 &&
                                (s.menuChoice != 0 || s.editStep == 0) && (s.editStep != 1 || s.menuChoice == 1) &&
                                (s.editStep < 2 || s.menuChoice == 2);
        if (!consistent) why << "weapon slot " << i << " menu " << s.menuChoice << " step " << s.editStep;
        if (s.editStep == StepChooser) ++choosers;
        if (s.menuChoice != 0 && i != uiState.selectedWeaponSlot)
            why << "weapon slot " << i << " open but not selected";
    }
    for (int i = 0; i < ItemSlotCount; ++i) {
        if (itemSlots[i].choosing) ++choosers;
        if (itemSlots[i].choosing && i != uiState.selectedItemSlot)
            why << "item slot " << i << " choosing, not selected";
    }
    if (choosers > 1 || uiState.chooserOpen != (choosers == 1))
        why << "chooserOpen " << int(uiState.chooserOpen) << " with " << choosers << " choosers";

    if (healthEditor.step < 0 || healthEditor.step > 3) why << "health step " << healthEditor.step;
    if (healthEditor.current < 0 || healthEditor.current > (health.currentRetyped ? 32767 : 65535))
        why << "current health " << healthEditor.current;
    if (healthEditor.maximum < 0 || healthEditor.maximum > (health.maximumRetyped ? 32767 : 65535))
        why << "maximum health " << healthEditor.maximum;
    if (quitPrompt.choice < 0 || quitPrompt.choice > 3) why << "prompt " << quitPrompt.choice;

    for (int offset = 0; offset < ProfileImageSize; ++offset)
        if (!editableByte(offset) && ProfileImage[offset] != loaded[offset]) {
            why << "image byte " << offset << " changed";
            break;
        }
    return why.str();
}

// The editor records a frame may not change, apart from the two counts.
struct Records {
    WeaponSlot weapons[WeaponSlotCount];
    ItemSlot items[ItemSlotCount];
    HealthEditor health;
    QuitPrompt prompt;
    UiState ui;

    // Copied byte for byte, padding included, so memcmp compares like with like.
    static Records now() {
        Records r;
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        std::memcpy(static_cast<void*>(r.weapons), weaponSlots, sizeof weaponSlots);
        std::memcpy(static_cast<void*>(r.items), itemSlots, sizeof itemSlots);
        std::memcpy(static_cast<void*>(&r.health), &healthEditor, sizeof healthEditor);
        std::memcpy(static_cast<void*>(&r.prompt), &quitPrompt, sizeof quitPrompt);
        std::memcpy(static_cast<void*>(&r.ui), &uiState, sizeof uiState);
        r.ui.weaponSlotCount = r.ui.itemSlotCount = 0;
        r.ui.saveRequested = 0;
        return r;
    }
    bool operator==(const Records& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};

void press(model::Editor& editor, const Key& key) {
    if (key.special)
        editor.specialKey(key.code);
    else
        editor.key(static_cast<unsigned char>(key.code), key.modifiers);
}

// Where the editor and its model part, or empty.
std::string differenceFromModel(const model::Editor& m) {
    std::ostringstream why;
    for (int offset = 0; offset < ProfileImageSize; ++offset)
        if (ProfileImage[offset] != m.image[offset]) {
            why << "image byte " << offset << " is " << int(ProfileImage[offset]) << ", the model says "
                << int(m.image[offset]) << "; ";
            break;
        }
    if (profileHasUnsavedEdits() != m.unsaved())
        why << "the title would say " << (profileHasUnsavedEdits() ? "*Vellomar" : "Vellomar") << ", the model says "
            << m.title() << "; ";
    const auto field = [&](const char* name, long program, long expected) {
        if (program != expected) why << name << " is " << program << ", the model says " << expected << "; ";
    };
    field("focus", uiState.focus, m.focus);
    field("the selected weapon slot", uiState.selectedWeaponSlot, m.selectedWeapon);
    field("the selected item slot", uiState.selectedItemSlot, m.selectedItem);
    field("the weapon count", uiState.weaponSlotCount, m.weaponCount);
    field("the item count", uiState.itemSlotCount, m.itemCount);
    field("chooserOpen", uiState.chooserOpen, m.chooserOpen);
    field("saveRequested", uiState.saveRequested, m.saveRequested);
    field("the health step", healthEditor.step, m.healthStep);
    field("the current health", healthEditor.current, m.current);
    field("the maximum health", healthEditor.maximum, m.maximum);
    field("the exit prompt", quitPrompt.choice, m.prompt);
    for (int i = 0; i < WeaponSlotCount; ++i) {
        const WeaponSlot& s = weaponSlots[i];
        const model::Weapon& w = m.weapons[i];
        const long program[] = {s.menuChoice, s.editStep, s.type, s.level, s.exp, s.currentAmmo, s.maximumAmmo};
        const long expected[] = {w.menuChoice, w.editStep, w.type, w.level, w.exp, w.currentAmmo, w.maximumAmmo};
        if (!std::equal(std::begin(program), std::end(program), std::begin(expected))) {
            why << "weapon slot " << i << " (menu, step, type, level, exp, ammo, maximum ammo) is";
            for (long v : program) why << " " << v;
            why << ", the model says";
            for (long v : expected) why << " " << v;
            why << "; ";
        }
    }
    for (int i = 0; i < ItemSlotCount; ++i) {
        field(("item slot " + std::to_string(i) + "'s type").c_str(), itemSlots[i].itemType(), m.items[i].type);
        field(("item slot " + std::to_string(i) + " choosing").c_str(), itemSlots[i].isChoosing(), m.items[i].choosing);
    }
    return why.str();
}

// The keys of a seed so far, the last ones first in mind: enough to follow
// what led to a mismatch; the seed replays the whole session.
std::string lastKeys(const std::vector<Key>& keys) {
    std::ostringstream text;
    const std::size_t shown = std::min<std::size_t>(keys.size(), 80);
    text << "the last " << shown << " of " << keys.size() << " keys (special, code, modifiers):";
    for (std::size_t i = keys.size() - shown; i < keys.size(); ++i)
        text << " (" << keys[i].special << "," << keys[i].code << "," << keys[i].modifiers << ")";
    return text.str();
}

// `file` is the file as it was, `loaded` its first 1540 bytes as the editor
// read them.
std::string checkSavedFile(const TempGameDir& dir, const Bytes& file, const Bytes& loaded,
                           const model::Editor& expected) {
    const Bytes saved = dir.read("Profile.dat");
    // The 1540 bytes of the image, then whatever the file had past them.
    const std::size_t size = std::max<std::size_t>(file.size(), ProfileImageSize);
    if (saved.size() != size) return "saved file has " + std::to_string(saved.size()) + " bytes";
    for (int offset = 0; offset < ProfileImageSize; ++offset) {
        if (saved[offset] != ProfileImage[offset])
            return "saved byte " + std::to_string(offset) + " is not the image's";
        if (saved[offset] != expected.image[offset])
            return "saved byte " + std::to_string(offset) + " is " + std::to_string(saved[offset]) +
                   ", the model says " + std::to_string(expected.image[offset]);
        if (!editableByte(offset) && saved[offset] != loaded[offset])
            return "saved byte " + std::to_string(offset) + " changed";
    }
    if (size > ProfileImageSize &&
        !std::equal(saved.begin() + ProfileImageSize, saved.end(), file.begin() + ProfileImageSize))
        return "a byte past the first 1540 changed";
    if (!dir.otherEntries("Profile.dat", "Profile.dat.bak").empty())
        return "left over: " + dir.otherEntries("Profile.dat", "Profile.dat.bak");
    return "";
}

TEST(RandomSessions, NeverCorruptTheSaveNorLeaveTheirRanges) {
    openTestWindow();
    const int seeds = setting("VELLOMAR_RANDOM_SEEDS", DefaultSeeds);
    const int keysPerSeed = setting("VELLOMAR_RANDOM_KEYS", DefaultKeys);
    long keys = 0, frames = 0, saves = 0;
    long reached[model::RarePathCount] = {};

    for (int seed = 1; seed <= seeds; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        TempGameDir dir;
        const Bytes file = randomProfile(random);
        startEditorOn(file);
        Bytes loaded = file;
        loaded.resize(ProfileImageSize, 0);  // a short file's tail reads as zero
        HealthWatch health;
        model::Editor expected;
        expected.load(file);
        std::vector<Key> pressed;

        int nextFrame = 0;
        for (int step = 0; step < keysPerSeed; ++step) {
            Key key = randomKey(random);
            if (endsOrSwitchesMode(key)) key = {true, GLUT_KEY_LEFT, 0};
            const int healthStep = healthEditor.step;
            press(key);
            press(expected, key);
            pressed.push_back(key);
            ++keys;
            health.observe(key, healthStep);
            std::string broken = brokenInvariant(loaded, health);
            ASSERT_EQ(broken, "") << "seed " << seed << ", key " << step << " (" << key.special << ", " << key.code
                                  << ", modifiers " << key.modifiers << ")";
            ASSERT_EQ(differenceFromModel(expected), "")
                << "seed " << seed << ", key " << step << "; " << lastKeys(pressed);

            if (step >= nextFrame || uiState.saveRequested) {
                const bool saving = uiState.saveRequested;
                uiState.fastBlink = static_cast<uint8_t>(random() & 1);
                uiState.slowBlink = static_cast<uint8_t>(random() & 1);
                const Records unchanged = Records::now();
                serveSaveRequest();  // a tick: the save it serves, then the frame
                drawFrame();
                expected.frame();
                ++frames;
                ASSERT_TRUE(Records::now() == unchanged)
                    << "a tick changed a record; seed " << seed << ", key " << step;
                ASSERT_EQ(differenceFromModel(expected), "")
                    << "after a tick; seed " << seed << ", key " << step << "; " << lastKeys(pressed);
                if (saving) {
                    ++saves;
                    broken = checkSavedFile(dir, file, loaded, expected);
                    ASSERT_EQ(broken, "") << "seed " << seed << ", key " << step << "; " << lastKeys(pressed);
                }
                nextFrame = step + std::uniform_int_distribution<int>(5, 35)(random);
            }
        }
        for (int path = 0; path < model::RarePathCount; ++path) reached[path] += expected.reached[path];
    }
    std::printf("random sessions: %d profiles, %ld keys, %ld frames, %ld saves\n", seeds, keys, frames, saves);
    // A run as long as the default one must have taken every rare path; a
    // shorter one says which it missed.
    const bool fullRun = static_cast<long>(seeds) * keysPerSeed >= static_cast<long>(DefaultSeeds) * DefaultKeys;
    for (int path = 0; path < model::RarePathCount; ++path) {
        std::printf("  %-45s %ld\n", model::rarePathName(path), reached[path]);
        if (fullRun) {
            EXPECT_GT(reached[path], 0) << "never reached: " << model::rarePathName(path);
        }
    }
}

// Blink combination p: fast in bit 1, slow in bit 0.
void drawPicture(int picture) {
    uiState.fastBlink = static_cast<uint8_t>(picture >> 1);
    uiState.slowBlink = static_cast<uint8_t>(picture & 1);
    drawFrame();
}

Region shownFrame() { return capture(0, 0, 640, 480); }

// After every key, the frame shown from the cache is the frame drawn afresh
// (every cached picture dropped first, the panels' too), in every blink
// combination; and now and then a new window, with textures and offscreen
// pictures of its own, draws the same frame from the same records.
// VELLOMAR_CACHE_SEEDS and VELLOMAR_CACHE_KEYS make a longer or shorter run.
TEST(RandomSessions, CachedFramesAreTheFramesDrawnAfresh) {
    openTestWindow();
    const int seeds = setting("VELLOMAR_CACHE_SEEDS", 3);
    const int keysPerSeed = setting("VELLOMAR_CACHE_KEYS", 1000);
    constexpr int FreshWindowEvery = 97;
    long keys = 0, windows = 0;

    for (int seed = 1; seed <= seeds; ++seed) {
        std::mt19937 random(static_cast<unsigned>(1000 + seed));
        TempGameDir dir;
        startEditorOn(randomProfile(random));
        int picture = 0;  // the one the cache holds for the records as they are
        drawPicture(picture);

        for (int step = 0; step < keysPerSeed; ++step) {
            Key key = randomKey(random);
            if (endsOrSwitchesMode(key)) key = {true, GLUT_KEY_LEFT, 0};
            press(key);
            ++keys;
            const auto where = [&] {
                return testing::Message() << "seed " << seed << ", key " << step << " (" << key.special << ", "
                                          << key.code << ", modifiers " << key.modifiers << "), picture " << picture;
            };

            drawPicture(picture);  // what the cache gives after the key
            const Region afterKey = shownFrame();
            markPicturesLost();  // drawn from nothing, the panels too
            drawPicture(picture);
            const Region fresh = shownFrame();
            ASSERT_TRUE(samePixels(afterKey, fresh)) << where() << ": the key left a stale picture";

            if (step % FreshWindowEvery == FreshWindowEvery - 1) {
                reopenTestWindow();
                ++windows;
                fillScreen(White);  // nothing of the old window's buffers can pass for the frame
                drawPicture(picture);
                ASSERT_TRUE(samePixels(shownFrame(), fresh)) << where() << ": a new window draws another frame";
            }

            const int other = (picture + std::uniform_int_distribution<int>(1, 3)(random)) % 4;
            drawPicture(other);
            drawPicture(picture);
            ASSERT_TRUE(samePixels(shownFrame(), fresh)) << where() << ": the cached picture is not the frame";
            picture = other;
        }
    }
    std::printf("cached frames: %d profiles, %ld keys, each compared, %ld new windows\n", seeds, keys, windows);
}

}  // namespace
