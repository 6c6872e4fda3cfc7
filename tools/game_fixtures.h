// Synthetic game files for the demo directory and the tests. No game data is
// ever shipped: the profile is made up, and the script file holds short
// descriptions of our own at the positions the editor reads.
#pragma once

#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<unsigned char>;

struct Weapon {
    int type, level, exp, currentAmmo, maximumAmmo;
};

// Writes one weapon slot's fields (the bytes the editor uses) into a save's
// bytes; the upper bytes of the game's wider fields are left as they are.
void putWeapon(unsigned char* profile, int slot, const Weapon& weapon);

// A believable 1540-byte save: some health, three weapons, six items, and
// varied bytes everywhere else so that a changed byte shows.
Bytes demoProfile();

// The script file as the game stores it (every character raised by 32,
// the key itself unencoded in the middle), `length` bytes long; descriptions
// are placed when `length` is the real 9305.
Bytes gameText(int length = 9305);

// The plain description texts the generated script file holds.
std::string weaponDescription(int type);
std::string itemDescription(int type, bool second);

// A script as the game's other editions have it: events, each "#NNNN" on
// a line of its own and a message "<MSG<TUR" text "<NOD<END", with an event
// #0000 first. Texts are bytes in the file's own encoding.
struct ScriptEvent {
    int event;
    std::string text;
};
// The plain script, encoded with `key` as the game does (every byte but the
// middle one raised by it, the key itself in the middle) unless `key` is
// negative. A line of filler at the end holds the middle.
Bytes eventScript(const std::vector<ScriptEvent>& events, int key);

// The descriptions of the generated English script as events: weapon type
// t as event 1000 + t, item type t as 5000 + t and its second text as
// 6000 + t.
std::vector<ScriptEvent> englishEvents();

// UTF-8 text in another encoding (an iconv name).
std::string encodeText(const std::string& utf8, const char* encoding);

void writeFile(const std::string& path, const Bytes& bytes);

// A game directory with Profile.dat and data/armsitem.tsc.
void makeGameDirectory(const std::string& directory);

}  // namespace fixtures
