#include "profile/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Bytes that open a Shift-JIS double-byte character.
bool isShiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// UTF-8 as the standard has it: shortest forms only, no surrogates, nothing
// above U+10FFFF.
bool validUtf8(const unsigned char* text, std::size_t size) {
    for (std::size_t at = 0; at < size;) {
        const unsigned char c = text[at];
        int following = 0;
        unsigned long lowest = 0, code = 0;
        if (c < 0x80) {
            ++at;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF)
            following = 1, lowest = 0x80, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            following = 2, lowest = 0x800, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            following = 3, lowest = 0x10000, code = c & 0x07;
        else
            return false;
        if (at + following >= size) return false;
        for (int i = 1; i <= following; ++i) {
            if ((text[at + i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (text[at + i] & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        at += following + 1;
    }
    return true;
}

// Whether every byte of the text is part of a character of `encoding`. The
// characters go into a small buffer, used again whenever it is full.
bool validIn(const char* encoding, const unsigned char* text, std::size_t size) {
    iconv_t converter = iconv_open(Utf8Encoding, encoding);
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text));
    std::size_t inLeft = size;
    bool valid = true;
    while (inLeft > 0) {
        char scratch[1024];
        char* out = scratch;
        std::size_t outLeft = sizeof scratch;
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != E2BIG) {
            valid = false;
            break;
        }
    }
    iconv_close(converter);
    return valid;
}

}  // namespace

const char* guessTextEncoding(const unsigned char* text, std::size_t size) {
    if (validUtf8(text, size)) return Utf8Encoding;
    bool doubleByte = false;
    for (std::size_t at = 0; at < size && !doubleByte; ++at) doubleByte = isShiftJisLead(text[at]);
    if (doubleByte && validIn(ShiftJisEncoding, text, size)) return ShiftJisEncoding;
    return Windows1252Encoding;
}

bool knownTextEncoding(const char* name) {
    iconv_t converter = iconv_open(Utf8Encoding, name);
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(converter);
    return true;
}

std::size_t convertToUtf8(const char* encoding, const unsigned char* text, std::size_t size, char* result,
                          std::size_t capacity) {
    if (capacity == 0) return 0;
    result[0] = '\0';
    iconv_t converter = iconv_open(Utf8Encoding, encoding);
    if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text));
    std::size_t inLeft = size;
    char* out = result;
    std::size_t outLeft = capacity - 1;
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
        // Full: the text ends with the last whole character. EINVAL: the
        // text ends inside a character.
        if (errno != EILSEQ) break;
        ++in;  // a byte without a character is left out
        --inLeft;
    }
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    iconv_close(converter);
    const std::size_t written = static_cast<std::size_t>(out - result);
    result[written] = '\0';
    return written;
}
