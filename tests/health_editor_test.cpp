/*
 * Drives HealthEditor through key sequences and checks its step, current and maximum values and
 * what it writes to ProfileImage. Each Key is a callable applied to the editor, so a case lists
 * keys the way a user would press them. enter begins editing when the editor is inactive and
 * advances it otherwise. Current health is the word at offsets 32 and 33 and maximum the word at
 * 28 and 29, low byte first.
 */
#include "editors/health_editor.h"
#include "profile/profile_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Key = std::function<void(HealthEditor&)>;
Key type(const char* digits) {
    return [digits](HealthEditor& h) {
        for (const char* c = digits; *c; ++c) h.typeDigit(*c);
    };
}
const Key enter = [](HealthEditor& h) { h.isActive() ? h.advance() : h.begin(); };
const Key up = [](HealthEditor& h) { h.stepUp(); };
const Key down = [](HealthEditor& h) { h.stepDown(); };
const Key erase = [](HealthEditor& h) { h.eraseDigit(); };

TEST(HealthEditor, FormStepsDigitsAndClamps) {
    struct Case {
        const char* name;
        int32_t loadedCurrent, loadedMaximum;
        std::vector<Key> keys;
        // step is 1 for the current field, 2 for the maximum, 3 for OK and 0 once Enter on OK has
        // closed the form, as the cases bear out.
        int32_t step, current, maximum;
    };
    // Typed values clamp to 32767 and a field takes at most five digits. Up from the current field
    // wraps to OK without clamping, while Down from OK clamps a typed 25 to the maximum of 20.
    const Case cases[] = {
        {"Enter clears the current field", 30, 50, {enter}, 1, 0, 50},
        {"digits append", 30, 50, {enter, type("123")}, 1, 123, 50},
        {"five nines give 32767, the most the game reads", 30, 50, {enter, type("99999")}, 1, 32767, 50},
        {"32767 is taken as typed", 30, 50, {enter, type("32767")}, 1, 32767, 50},
        {"32768 falls to 32767", 30, 50, {enter, type("32768")}, 1, 32767, 50},
        {"further digits keep 32767", 30, 50, {enter, type("99999"), type("9")}, 1, 32767, 50},
        {"a five-digit field takes no sixth digit", 30, 50, {enter, type("12345"), type("6")}, 1, 12345, 50},
        {"a loaded 40000 falls to 32767 at the next digit", 30, 40000, {enter, down, type("1")}, 2, 0, 32767},
        {"Enter clears the maximum, then clamps current", 30, 50, {enter, type("50"), enter, type("30"), enter}, 3, 30, 30},
        {"Up to OK keeps current, Enter commits clamped", 30, 50, {enter, type("80"), up, enter}, 0, 50, 50},
        {"Down from OK returns to current and clamps", 30, 20, {enter, type("25"), up, down}, 1, 20, 20},
        {"Up wraps current to OK without a clamp", 30, 20, {enter, type("25"), up}, 3, 25, 20},
        {"Backspace on one digit gives 0", 30, 50, {enter, type("7"), erase}, 1, 0, 50},
        {"Backspace drops the last digit", 30, 50, {enter, type("123"), erase}, 1, 12, 50},
        {"zero then 7 reads 7", 30, 50, {enter, type("07")}, 1, 7, 50},
        {"digits on OK do nothing", 30, 50, {enter, up, type("5"), erase}, 3, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the whole image before writing the two words keeps bytes from an earlier case
        // out of the load.
        std::fill(ProfileImage, ProfileImage + ProfileImageSize, 0);
        writeProfileWord(32, 33, c.loadedCurrent);
        writeProfileWord(28, 29, c.loadedMaximum);
        HealthEditor health;
        health.loadFromProfile();
        for (const Key& key : c.keys) key(health);
        EXPECT_EQ(health.step, c.step);
        EXPECT_EQ(health.current, c.current);
        EXPECT_EQ(health.maximum, c.maximum);
    }
}

TEST(HealthEditor, CommitWritesBothWordsAndNothingElse) {
    std::vector<unsigned char> before(ProfileImageSize);
    // The bytes follow i*3+1 mod 256, so any stray write changes a byte that the final comparison
    // catches.
    for (int i = 0; i < ProfileImageSize; ++i) before[i] = static_cast<unsigned char>(i * 3 + 1);
    std::copy(before.begin(), before.end(), ProfileImage);
    HealthEditor health;
    health.loadFromProfile();
    // Enter clears current and 300 is typed; Enter clears maximum and 32768 is typed; the last
    // Enter reaches OK.
    for (const Key& key : {enter, type("300"), enter, type("32768"), enter}) key(health);  // kept at 32767
    EXPECT_EQ(std::vector<unsigned char>(ProfileImage, ProfileImage + ProfileImageSize), before)
        << "nothing is written before OK";
    enter(health);

    // Low byte first: 300 is 1 × 256 + 44 and 32767 is 127 × 256 + 255. Current stays 300 because
    // it is below the maximum.
    std::vector<unsigned char> expected = before;
    expected[32] = 44, expected[33] = 1;  // 300
    expected[28] = 255, expected[29] = 127;  // 32767: a 32768 would read as -32768 in the game
    EXPECT_EQ(std::vector<unsigned char>(ProfileImage, ProfileImage + ProfileImageSize), expected);
    EXPECT_FALSE(health.isActive());
}

}  // namespace
