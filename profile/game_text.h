// The weapon and item descriptions, read from the game's own script file.
//
// data/armsitem.tsc stores every character raised by a key. The English
// release's file, 9305 characters long, is read into ArmsItemText, lowered
// back, and its descriptions are cut out at the positions known for it. Any
// other script (the Japanese original, translations, mods, the "+"
// edition's) is read as events: each description is the text its event
// shows, converted once at load to UTF-8.
#pragma once

#include <cstddef>

// The script file, in the game folder; any letter case is accepted. The "+"
// edition keeps it one folder deeper.
constexpr char GameTextName[] = "data/armsitem.tsc";
constexpr char BaseGameTextName[] = "data/base/armsitem.tsc";

constexpr int ArmsItemTextSize = 9308;
constexpr int ExpectedGameTextLength = 9305;

extern unsigned char ArmsItemText[ArmsItemTextSize];

enum class GameTextResult {
    Missing,   // no script file, or not a regular file
    Loaded,    // the English release's: descriptions at their known positions
    Events,    // any other script: descriptions by event
    NoEvents,  // a file with no event in it is no script of the game
};

// Fills ArmsItemText, or the descriptions by event, from the script file.
GameTextResult loadGameText();

// Whether the current folder holds a script file, in either place; `found`
// gets its path as spelt on disk.
bool findGameText(char* found, std::size_t capacity);

// Decodes the descriptions from this encoding (an iconv name) instead of
// guessing it per file; nullptr or "" guesses again.
void useTextEncoding(const char* name);

// The script file loadGameText read or looked for, relative to the game
// folder, in the letter case found ("data/ArmsItem.tsc").
const char* gameTextPath();

// Copies the description starting at `offset` up to the next "<" into
// `result`, as a zero-terminated text of at most `capacity` bytes. Returns
// `result`. For the English release's file.
const char* descriptionText(int offset, char* result, std::size_t capacity);

// The description of `event` (see profile/script_events.h) in UTF-8, after
// a load that gave Events; "" for an event the script does not hold.
const char* eventDescription(int event);
