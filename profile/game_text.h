// The weapon and item descriptions, read from the game's own script file.
//
// data/armsitem.tsc stores every character raised by 32. It is read once at
// start-up into ArmsItemText, lowered back, and must be exactly the length
// of the English release the description offsets were taken from.
#pragma once

#include <cstddef>

// The script file, in the game folder; any letter case is accepted.
constexpr char GameTextName[] = "data/armsitem.tsc";

constexpr int ArmsItemTextSize = 9308;
constexpr int ExpectedGameTextLength = 9305;

extern unsigned char ArmsItemText[ArmsItemTextSize];

enum class GameTextResult {
    Missing,  // no script file, or not a regular file
    Loaded,
    WrongLength,  // not the English release's: the offsets do not fit it
};

// Fills ArmsItemText from the script file.
GameTextResult loadGameText();

// The script file loadGameText read or looked for, relative to the game
// folder, in the letter case found ("data/ArmsItem.tsc").
const char* gameTextPath();

// Copies the description starting at `offset` up to the next "<" into
// `result`, as a zero-terminated text of at most `capacity` bytes. Returns
// `result`.
const char* descriptionText(int offset, char* result, std::size_t capacity);
