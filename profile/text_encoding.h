// Which encoding a script's text is in, and its conversion to UTF-8, the
// one encoding the rest of the editor knows. The game itself never says:
// the Japanese original is Shift-JIS, translations UTF-8 or a Windows code
// page, the English release plain ASCII.
#pragma once

#include <cstddef>

// iconv's names for the encodings guessed.
constexpr char Utf8Encoding[] = "UTF-8";
// Microsoft's Shift-JIS, which the game was written in: "\" stays a
// backslash, where plain SHIFT_JIS makes it a yen sign.
constexpr char ShiftJisEncoding[] = "CP932";
constexpr char Windows1252Encoding[] = "WINDOWS-1252";

// The guess for a whole file, in this order: valid UTF-8; else valid
// Shift-JIS that holds double-byte characters; else Windows-1252.
const char* guessTextEncoding(const unsigned char* text, std::size_t size);

// Whether iconv can convert from the encoding of that name.
bool knownTextEncoding(const char* name);

// Converts `size` bytes in `encoding` to UTF-8 in `result`, zero-terminated,
// at most `capacity` bytes with the terminator. A byte the encoding has no
// character for is left out, and a character that does not fit ends the
// text. Returns the length written.
std::size_t convertToUtf8(const char* encoding, const unsigned char* text, std::size_t size, char* result,
                          std::size_t capacity);
