/*
 * Builds synthetic game files in memory and writes them to disk. The profile is seeded
 * pseudo-random filler with a fixed header, health, weapon and item fields on top. The script file
 * is fixed-length, with every character raised by Shift. Event scripts can be encoded with a key.
 * The description tables feed both gameText, which puts each text at the offset the editor's type
 * tables give, and englishEvents, which numbers the same texts as events, so tests can compare
 * either file against weaponDescription and itemDescription. makeGameDirectory writes the profile
 * and the script file into a directory.
 */
#include "tools/game_fixtures.h"

#include "editors/item_types.h"
#include "editors/weapon_types.h"
#include "profile/field_map.h"

#include <iconv.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace fixtures {
namespace {

// Full length of the script file; gameText always builds at least this many bytes so every
// description fits, and the unencoded key sits at its midpoint, byte 4652.
constexpr int TextLength = 9305;
// Added to every stored character, including the '<' terminators and the space filler.
constexpr int Shift = 32;

// Indexed by weapon type; each text goes both into gameText at the type's textOffset and into
// englishEvents as event 1000 + type.
const char* const WeaponDescriptions[WeaponTypeCount] = {
    "No Weapon\r\nAn empty slot.",
    "Snake\r\nA shot that winds through walls.",
    "Polar Star\r\nA small, trusty pistol.",
    "Fireball\r\nBouncing balls of flame.",
    "Machine Gun\r\nHold fire to hover upward.",
    "Missile Launcher\r\nFires small homing missiles.",
    "No Weapon\r\nAn empty slot.",
    "Bubbler\r\nStreams of sticky bubbles.",
    "No Weapon\r\nAn empty slot.",
    "Blade\r\nA thrown sword that cuts ahead.",
    "Super Missile\r\nFaster, stronger missiles.",
    "No Weapon\r\nAn empty slot.",
    "Nemesis\r\nStrong, but weaker as it grows.",
    "Spur\r\nCharge it for a piercing beam.",
};

// First and second description of each item.
const char* const ItemDescriptions[ItemTypeCount][2] = {
    {"No Item\r\nAn empty slot.", "No Item\r\nNothing here yet."},
    {"Arthur's Key\r\nA worn brass key.", "Arthur's Key\r\nIt smells of the sea."},
    {"Map System\r\nShows the area.", "Map System\r\nPress the map key."},
    {"Santa's Key\r\nA key with a bow.", "Santa's Key\r\nFor Santa's house."},
    {"Silver Locket\r\nA heart locket.", "Silver Locket\r\nSomething inside."},
    {"Beast Fang\r\nA sharp fang.", "Beast Fang\r\nStill warm."},
    {"Life Capsule\r\nMore max health.", "Life Capsule\r\nA tiny heart."},
    {"ID Card\r\nA staff card.", "ID Card\r\nThe photo is faded."},
    {"Jellyfish Juice\r\nPuts out fires.", "Jellyfish Juice\r\nIt glows blue."},
    {"Rusty Key\r\nAn old key.", "Rusty Key\r\nFlakes of rust."},
    {"Gum Key\r\nA sticky key.", "Gum Key\r\nFor the gum door."},
    {"Gum Base\r\nChewy stuff.", "Gum Base\r\nMakes gum."},
    {"Charcoal\r\nBlack lumps.", "Charcoal\r\nBurns well."},
    {"Explosive\r\nHandle with care.", "Explosive\r\nDo not drop it."},
    {"Puppy\r\nA lost puppy.", "A small pup wags its tail."},
    {"Life Pot\r\nRefills health.", "Life Pot\r\nSmells sweet."},
    {"Cure-All\r\nHeals anything.", "Cure-All\r\nA bitter brew."},
    {"Clinic Key\r\nOpens the clinic.", "Clinic Key\r\nA red cross tag."},
    {"Booster 0.8\r\nA small jetpack.", "Booster 0.8\r\nShort hops only."},
    {"Arms Barrier\r\nHalves damage.", "Arms Barrier\r\nA faint shield."},
    {"Turbocharge\r\nFaster fire.", "Turbocharge\r\nIt hums."},
    {"Air Tank\r\nBreathe underwater.", "Air Tank\r\nFull of air."},
    {"Counter\r\nA stopwatch.", "Counter\r\nIt ticks."},
    {"Booster 2.0\r\nFly any way.", "Booster 2.0\r\nThe best jetpack."},
    {"Mimiga Mask\r\nLong ears.", "Mimiga Mask\r\nA soft mask."},
    {"Teleporter Key\r\nA purple tag.", "Teleporter Key\r\nFor the room."},
    {"Letter\r\nA sealed letter.", "Letter\r\nNeat handwriting."},
    {"Controller\r\nA game pad.", "Controller\r\nTwo buttons."},
    {"Broken Sprinkler\r\nIt leaks.", "Broken Sprinkler\r\nCracked."},
    {"Sprinkler\r\nIt works again.", "Sprinkler\r\nGood as new."},
    {"Tow Rope\r\nA strong rope.", "Tow Rope\r\nCoiled tight."},
    {"Clay Figure Medal\r\nA medal.", "Clay Medal\r\nA tiny figure."},
    {"Little Man\r\nA tiny person.", "Little Man\r\nHe waves."},
    {"Mushroom Badge\r\nA cap badge.", "Mushroom Badge\r\nShiny."},
    {"Ma Pignon\r\nA mushroom.", "Ma Pignon\r\nIt looks back."},
    {"Underwear\r\nBriefs.", "Underwear\r\nWhose are these?"},
    {"Alien Medal\r\nA green face.", "Alien Medal\r\nFrom far away."},
    {"Lipstick\r\nBright red.", "Lipstick\r\nA gift."},
    {"Whimsical Star\r\nA little star.", "Whimsical Star\r\nIt spins."},
    {"Iron Bond\r\nA metal ring.", "Iron Bond\r\nA promise kept."},
};

// Writes the text raised by Shift from offset on, then a raised '<' straight after it, so a text
// of n bytes takes n + 1 bytes; at() throws std::out_of_range if either runs past the end of file.
void placeText(Bytes& file, int offset, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) file.at(offset + i) = static_cast<unsigned char>(text[i] + Shift);
    file.at(offset + text.size()) = static_cast<unsigned char>('<' + Shift);
}

}  // namespace

// Returns the same text gameText places for this type, so tests can check what the editor reads
// against it.
std::string weaponDescription(int type) { return WeaponDescriptions[type]; }

std::string itemDescription(int type, bool second) { return ItemDescriptions[type][second ? 1 : 0]; }

// The file's own layout, written out here rather than taken from the
// editor's field map, so that a wrong offset there shows in the tests: five
// 20-byte records from offset 56 of 4-byte fields type, level, exp, maximum
// ammo and current ammo, the ammo counts as low and high byte.
void putWeapon(unsigned char* profile, int slot, const Weapon& weapon) {
    // Slot 0 starts at 56 and slot 4 at 136; slot 1, for example, covers bytes 76 to 95.
    unsigned char* record = profile + 56 + 20 * slot;
    record[0] = static_cast<unsigned char>(weapon.type);
    record[4] = static_cast<unsigned char>(weapon.level);
    record[8] = static_cast<unsigned char>(weapon.exp);
    // Ammo is split little-endian, so 300 is stored as 44 at byte 12 and 1 at byte 13; only two
    // bytes of each ammo field are set.
    record[12] = static_cast<unsigned char>(weapon.maximumAmmo & 0xFF);
    record[13] = static_cast<unsigned char>(weapon.maximumAmmo >> 8);
    record[16] = static_cast<unsigned char>(weapon.currentAmmo & 0xFF);
    record[17] = static_cast<unsigned char>(weapon.currentAmmo >> 8);
}

Bytes demoProfile() {
    Bytes profile(1540);
    // Everything the editor does not touch gets varied, repeatable content.
    unsigned state = 12345;
    for (auto& byte : profile) {
        // A fixed seed and the same step each time make the filler identical on every run; each
        // byte is bits 16 to 23 of the state.
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 16);
    }
    const char header[] = "Do041220";
    // Only the eight header characters are copied, not the literal's terminating NUL, so byte 8
    // keeps its filler.
    std::copy(header, header + 8, profile.begin());

    // Stores value little-endian at two positions given separately; 50 puts 50 at the low byte and
    // 0 at the high one.
    auto putWord = [&](int low, int high, int value) {
        profile[low] = static_cast<unsigned char>(value & 0xFF);
        profile[high] = static_cast<unsigned char>(value >> 8);
    };
    putWord(28, 29, 50);  // maximum health
    putWord(32, 33, 38);  // current health

    // Fields follow Weapon's order type, level, exp, currentAmmo, maximumAmmo: slot 1 is type 5
    // with 8 of 10 ammo, and slots 3 and 4 are empty.
    const Weapon weapons[WeaponSlotCount] = {
        {2, 2, 7, 0, 0}, {5, 1, 3, 8, 10}, {3, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    for (int slot = 0; slot < WeaponSlotCount; ++slot) {
        // Whole 4-byte fields, upper bytes zero, as the game writes them.
        for (int i = 0; i < 20; ++i) profile[56 + 20 * slot + i] = 0;
        putWeapon(profile.data(), slot, weapons[slot]);
    }
    // Six item types fill the first six slots; any slots after them stay all zero, that is type 0.
    const int items[] = {1, 2, 7, 14, 21, 35};
    for (int slot = 0; slot < ItemSlotCount; ++slot) {
        // 4-byte fields from offset 216, the type in the low byte.
        unsigned char* field = profile.data() + 216 + 4 * slot;
        std::fill(field, field + 4, 0);
        if (slot < static_cast<int>(std::size(items))) field[0] = static_cast<unsigned char>(items[slot]);
    }
    return profile;
}

Bytes gameText(int length) {
    // Built at least TextLength long so every placement fits even when a shorter length is asked
    // for; the resize at the end then cuts the file down, or pads a longer one with zero bytes.
    Bytes file(std::max(length, TextLength), static_cast<unsigned char>(' ' + Shift));
    std::vector<std::pair<int, std::string>> placed;
    for (int type = 0; type < WeaponTypeCount; ++type)
        placed.emplace_back(WeaponTypeTable[type].textOffset, WeaponDescriptions[type]);
    for (int type = 0; type < ItemTypeCount; ++type) {
        placed.emplace_back(ItemTypeTable[type].textOffset, ItemDescriptions[type][0]);
        placed.emplace_back(ItemTypeTable[type].altTextOffset, ItemDescriptions[type][1]);
    }
    // Sorting by offset and then dropping identical pairs writes a text shared by offset and
    // wording once, while two different texts at one offset still fail the overlap check below.
    std::sort(placed.begin(), placed.end());
    placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const int end = placed[i].first + static_cast<int>(placed[i].second.size());
        // The terminator takes the byte at end, so the next text must start after it: a 20-byte
        // text at 100 needs the next one at 121 or later.
        if (i + 1 < placed.size() && end >= placed[i + 1].first)
            throw std::logic_error("description at " + std::to_string(placed[i].first) + " runs into the next one");
        placeText(file, placed[i].first, placed[i].second);
    }
    // The game keeps its key, a space, unencoded in the middle of the file.
    file[TextLength / 2] = ' ';
    file.resize(length);
    return file;
}

Bytes eventScript(const std::vector<ScriptEvent>& events, int key) {
    // Every script opens with event #0000 and an empty end; with no events, plain is just these 13
    // bytes.
    std::string plain = "#0000\r\n<END\r\n";
    for (const ScriptEvent& e : events) {
        char number[8];
        // The number is padded to four digits, so event 7 becomes #0007.
        std::snprintf(number, sizeof number, "#%04d", e.event);
        plain += std::string(number) + "\r\n<MSG<TUR" + e.text + "<NOD<END\r\n";
    }
    // The filler is as long as what comes before it, so the middle byte,
    // which the key takes, is its first.
    plain += std::string(plain.size(), ' ');
    Bytes file(plain.begin(), plain.end());
    // A negative key returns the plain bytes, filler included.
    if (key < 0) return file;
    const std::size_t middle = file.size() / 2;
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = i == middle ? static_cast<unsigned char>(key) : static_cast<unsigned char>(file[i] + key);
    return file;
}

std::vector<ScriptEvent> englishEvents() {
    std::vector<ScriptEvent> events;
    // Weapons come first, so events[2] is weapon type 2, event 1002, the entry make_game_dir's
    // --events replaces.
    for (int type = 0; type < WeaponTypeCount; ++type) events.push_back({1000 + type, WeaponDescriptions[type]});
    for (int type = 0; type < ItemTypeCount; ++type) events.push_back({5000 + type, ItemDescriptions[type][0]});
    for (int type = 0; type < ItemTypeCount; ++type) events.push_back({6000 + type, ItemDescriptions[type][1]});
    return events;
}

std::string encodeText(const std::string& utf8, const char* encoding) {
    iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no iconv for ") + encoding);
    // Room for four output bytes per input byte plus 16; the result is trimmed afterwards to what
    // iconv actually wrote.
    std::string result(4 * utf8.size() + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* out = &result[0];
    std::size_t outLeft = result.size();
    // iconv returns (size_t)-1 when the input cannot be converted, ends mid-character, or does not
    // fit the output; the converter is closed before that is checked, so it is freed either way.
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) throw std::runtime_error(std::string("not in ") + encoding);
    result.resize(result.size() - outLeft);
    return result;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    // trunc replaces an existing file; a path that cannot be opened also leaves the stream failed,
    // so that case throws as well.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void makeGameDirectory(const std::string& directory) {
    // mkdir's result is not checked, so an existing directory is fine; if one cannot be made, the
    // writeFile into it throws.
    mkdir(directory.c_str(), 0755);
    mkdir((directory + "/data").c_str(), 0755);
    writeFile(directory + "/Profile.dat", demoProfile());
    writeFile(directory + "/data/armsitem.tsc", gameText());
}

}  // namespace fixtures
