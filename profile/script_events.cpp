#include "profile/script_events.h"

#include <cstring>

namespace {

const char PlainStart[] = "#0000";

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A command's name: three capitals, some with a sign in them (<FL+, <FL-).
bool isCommandLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == '+' || c == '-'; }

bool commandAt(const unsigned char* text, std::size_t size, std::size_t at) {
    return at + 3 < size && text[at] == '<' && isCommandLetter(text[at + 1]) && isCommandLetter(text[at + 2]) &&
           isCommandLetter(text[at + 3]);
}

bool fourDigitsAt(const unsigned char* text, std::size_t size, std::size_t at) {
    return at + 4 <= size && isDigit(text[at]) && isDigit(text[at + 1]) && isDigit(text[at + 2]) &&
           isDigit(text[at + 3]);
}

// An event starts where a line starts with "#" and four digits.
bool eventAt(const unsigned char* text, std::size_t size, std::size_t at) {
    const bool lineStart = at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
    return lineStart && text[at] == '#' && fourDigitsAt(text, size, at + 1);
}

int eventNumber(const unsigned char* text, std::size_t at) {
    int number = 0;
    for (std::size_t i = at + 1; i < at + 5; ++i) number = number * 10 + (text[i] - '0');
    return number;
}

// Past a command and its arguments: four digits each, joined by ":".
std::size_t skipCommand(const unsigned char* text, std::size_t size, std::size_t at) {
    at += 4;
    if (!fourDigitsAt(text, size, at)) return at;
    at += 4;
    while (at < size && text[at] == ':' && fourDigitsAt(text, size, at + 1)) at += 5;
    return at;
}

}  // namespace

void decodeScript(unsigned char* bytes, std::size_t size) {
    if (size >= sizeof PlainStart - 1 && std::memcmp(bytes, PlainStart, sizeof PlainStart - 1) == 0) return;
    if (size == 0) return;
    const std::size_t keyIndex = size / 2;
    const unsigned char key = bytes[keyIndex];
    for (std::size_t i = 0; i < size; ++i)
        if (i != keyIndex) bytes[i] = static_cast<unsigned char>(bytes[i] - key);
}

bool holdsEvents(const unsigned char* text, std::size_t size) {
    for (std::size_t at = 0; at < size; ++at)
        if (eventAt(text, size, at)) return true;
    return false;
}

EventText eventText(const unsigned char* text, std::size_t size, int event) {
    EventText result;
    std::size_t at = 0;
    while (at < size && !(eventAt(text, size, at) && eventNumber(text, at) == event)) ++at;
    if (at >= size) return result;
    result.found = true;

    // The rest of the "#NNNN" line and its line end belong to the number.
    at += 5;
    while (at < size && text[at] != '\r' && text[at] != '\n') ++at;
    if (at < size && text[at] == '\r') ++at;
    if (at < size && text[at] == '\n') ++at;
    // <END ends the event: a message of commands alone shows no text.
    while (commandAt(text, size, at) && std::memcmp(text + at, "<END", 4) != 0) at = skipCommand(text, size, at);

    result.start = at;
    while (at < size && !commandAt(text, size, at) && !eventAt(text, size, at)) ++at;
    result.length = at - result.start;
    return result;
}
