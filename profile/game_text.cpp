#include "profile/game_text.h"

#include "profile/file_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Delivers the characters of a file as a Windows text-mode read does, on
// every platform: a CR LF pair is one LF, the stream ends before Ctrl+Z.
struct TextModeReader {
    std::FILE* file;
    int pending = EOF;  // a byte read ahead after a lone CR

    int next() {
        int c = pending != EOF ? pending : std::getc(file);
        pending = EOF;
        if (c == EOF || c == EndOfText) return EOF;
        if (c == '\r') {
            const int following = std::getc(file);
            if (following == '\n') return '\n';
            pending = following;
        }
        return c;
    }
};

}  // namespace

GameTextResult loadGameText() {
    std::memset(ArmsItemText, 0, sizeof ArmsItemText);

    findCaseInsensitive(GameTextName, foundName, sizeof foundName);
    // Opened without blocking and checked before reading: a folder, FIFO or
    // device is no script file.
    const int fd = open(foundName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return GameTextResult::Missing;
    struct stat info;
    std::FILE* file = nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(file = fdopen(fd, "rb"))) {
        close(fd);
        return GameTextResult::Missing;
    }

    TextModeReader reader{file};
    int length = 0;
    for (int c; length < ArmsItemTextSize && (c = reader.next()) != EOF; ++length)
        ArmsItemText[length] = static_cast<unsigned char>(c - Shift);
    const bool wholeRelease = length == ExpectedGameTextLength;
    if (wholeRelease) {
        // The game stores its encoding key unencoded in the middle of the
        // file; lowering it would cut the description that runs through it.
        const int keyIndex = ExpectedGameTextLength / 2;
        ArmsItemText[keyIndex] = static_cast<unsigned char>(ArmsItemText[keyIndex] + Shift);
    }
    std::fclose(file);
    return wholeRelease ? GameTextResult::Loaded : GameTextResult::WrongLength;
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
