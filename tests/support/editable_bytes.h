// The 63 bytes of Profile.dat the editor may change, as the file's layout
// lists them: written out, not taken from the editor's field maps, so that a
// wrong offset there shows in the tests.
#pragma once

constexpr int EditableByteCount = 63;
constexpr int EditableBytes[EditableByteCount] = {
    28,  29,  32,  33,                                           // maximum and current health
    56,  60,  64,  68,  69,  72,  73,                            // weapon slot 0
    76,  80,  84,  88,  89,  92,  93,                            // weapon slot 1
    96,  100, 104, 108, 109, 112, 113,                           // weapon slot 2
    116, 120, 124, 128, 129, 132, 133,                           // weapon slot 3
    136, 140, 144, 148, 149, 152, 153,                           // weapon slot 4
    216, 220, 224, 228, 232, 236, 240, 244, 248, 252, 256, 260,  // item slots 0 to 11
    264, 268, 272, 276, 280, 284, 288, 292, 296, 300, 304, 308,  // item slots 12 to 23
};
