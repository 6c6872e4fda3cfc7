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

void writeFile(const std::string& path, const Bytes& bytes);

// A game directory with Profile.dat and data/armsitem.tsc.
void makeGameDirectory(const std::string& directory);

}  // namespace fixtures
