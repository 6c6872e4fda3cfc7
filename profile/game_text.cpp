#include "profile/game_text.h"

#include "profile/file_lookup.h"
#include "profile/script_events.h"
#include "profile/text_encoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

unsigned char ArmsItemText[ArmsItemTextSize];

namespace {

// The file as found, in its own letter case.
char foundName[PATH_MAX] = "data/armsitem.tsc";
constexpr int Shift = 32;
constexpr unsigned char DescriptionEnd = '<';
constexpr int EndOfText = 26;  // Ctrl+Z ends a file read in text mode

// Scripts of the game are some ten kilobytes; more than this is read only
// this far.
constexpr std::size_t MaxScriptSize = 1 << 20;
unsigned char scriptBytes[MaxScriptSize];

// The events the editor shows, and their texts in UTF-8. A description is
// taken up to the length the English release allows its longest (500
// bytes); in UTF-8 a byte of it may become three.
constexpr int WeaponEvents = 14, ItemEvents = 40;
constexpr int EventSlots = WeaponEvents + 2 * ItemEvents;
constexpr std::size_t MaxDescriptionBytes = 500;
char eventDescriptions[EventSlots][3 * MaxDescriptionBytes + 1];

char chosenEncoding[64] = "";

int eventSlot(int event) {
    if (event >= 1000 && event < 1000 + WeaponEvents) return event - 1000;
    if (event >= 5000 && event < 5000 + ItemEvents) return WeaponEvents + event - 5000;
    if (event >= 6000 && event < 6000 + ItemEvents) return WeaponEvents + ItemEvents + event - 6000;
    return -1;
}

constexpr int slotEvent(int slot) {
    return slot < WeaponEvents                ? 1000 + slot
           : slot < WeaponEvents + ItemEvents ? 5000 + slot - WeaponEvents
                                              : 6000 + slot - WeaponEvents - ItemEvents;
}

// Delivers the characters of a file as a Windows text-mode read does, on
// every platform: a CR LF pair is one LF, the stream ends before Ctrl+Z.
struct TextModeReader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at = 0;

    int next() {
        if (at >= size || bytes[at] == EndOfText) return EOF;
        const int c = bytes[at++];
        if (c == '\r' && at < size && bytes[at] == '\n') {
            ++at;
            return '\n';
        }
        return c;
    }
};

// Reads the whole file (up to MaxScriptSize), retrying reads cut short by
// a signal. Returns false for anything that is no readable regular file.
bool readScript(std::size_t& size) {
    // Opened without blocking and checked before reading: a folder, FIFO or
    // device is no script file.
    const int fd = open(foundName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    size = 0;
    while (size < MaxScriptSize) {
        const ssize_t got = read(fd, scriptBytes + size, MaxScriptSize - size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
    }
    close(fd);
    return true;
}

// The English release's way: every character lowered by 32, as text mode
// delivers them. Returns the number of characters.
int fillArmsItemText(std::size_t size) {
    TextModeReader reader{scriptBytes, size};
    int length = 0;
    for (int c; length < ArmsItemTextSize && (c = reader.next()) != EOF; ++length)
        ArmsItemText[length] = static_cast<unsigned char>(c - Shift);
    return length;
}

}  // namespace

bool findGameText(char* found, std::size_t capacity) {
    if (findCaseInsensitive(GameTextName, found, capacity)) return true;
    if (findCaseInsensitive(BaseGameTextName, found, capacity)) return true;
    std::snprintf(found, capacity, "%s", GameTextName);
    return false;
}

void useTextEncoding(const char* name) { std::snprintf(chosenEncoding, sizeof chosenEncoding, "%s", name ? name : ""); }

GameTextResult loadGameText() {
    std::memset(ArmsItemText, 0, sizeof ArmsItemText);
    std::memset(eventDescriptions, 0, sizeof eventDescriptions);

    findGameText(foundName, sizeof foundName);
    std::size_t size = 0;
    if (!readScript(size)) return GameTextResult::Missing;

    if (fillArmsItemText(size) == ExpectedGameTextLength) {
        // The game stores its encoding key unencoded in the middle of the
        // file; lowering it would cut the description that runs through it.
        const int keyIndex = ExpectedGameTextLength / 2;
        ArmsItemText[keyIndex] = static_cast<unsigned char>(ArmsItemText[keyIndex] + Shift);
        return GameTextResult::Loaded;
    }
    decodeScript(scriptBytes, size);
    if (!holdsEvents(scriptBytes, size)) return GameTextResult::NoEvents;
    // decodeScript again would encode: the descriptions are taken from the
    // plain text as it is now.
    const char* encoding = chosenEncoding[0] ? chosenEncoding : guessTextEncoding(scriptBytes, size);
    for (int slot = 0; slot < EventSlots; ++slot) {
        const EventText found = eventText(scriptBytes, size, slotEvent(slot));
        const std::size_t length = found.length < MaxDescriptionBytes ? found.length : MaxDescriptionBytes;
        convertToUtf8(encoding, scriptBytes + found.start, length, eventDescriptions[slot],
                      sizeof eventDescriptions[slot]);
    }
    return GameTextResult::Events;
}

const char* gameTextPath() { return foundName; }

const char* descriptionText(int offset, char* result, std::size_t capacity) {
    if (capacity == 0) return result;
    std::size_t length = 0;
    for (int index = offset; index >= 0 && index < ArmsItemTextSize && length + 1 < capacity; ++index) {
        if (ArmsItemText[index] == DescriptionEnd) break;
        result[length++] = static_cast<char>(ArmsItemText[index]);
    }
    result[length] = '\0';
    return result;
}

const char* eventDescription(int event) {
    const int slot = eventSlot(event);
    return slot < 0 ? "" : eventDescriptions[slot];
}
