#include "app/message_box.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t KeptAtStart = 24;
const char Ellipsis[] = "...";
constexpr std::size_t KeptAtEnd = BoxLineLimit - KeptAtStart - (sizeof Ellipsis - 1);

// Room for a message naming two paths of the longest length.
constexpr std::size_t TextCapacity = 3 * PATH_MAX;

volatile std::sig_atomic_t boxesStopped = 0;

// A box is drawn in a process SDL forks from the editor. Killed (SIGKILL,
// the out-of-memory killer, a crash), the editor can close nothing: the box
// would stay on screen, owned by no one, its buttons doing nothing. So a
// process forked while a box is being shown ends with the one that forked
// it, by SIGKILL: the editor's own handlers, copied into it, must not run.
bool showingBox = false;
pid_t forkingProcess = 0;

void noteForkingProcess() { forkingProcess = getpid(); }

void tieBoxToForkingProcess() {
    if (!showingBox) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Gone already between the fork and the line above: no signal will come.
    if (getppid() != forkingProcess) _exit(1);
}

// Set around SDL's box calls: the processes they fork are the box's.
struct ShowingBox {
    ShowingBox() {
        static const bool handlersInstalled =
            pthread_atfork(noteForkingProcess, nullptr, tieBoxToForkingProcess) == 0;
        (void)handlersInstalled;
        showingBox = true;
    }
    ~ShowingBox() { showingBox = false; }
};

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Appends `length` bytes to `out` as far as `capacity` allows.
void append(char* out, std::size_t& used, std::size_t capacity, const char* bytes, std::size_t length) {
    if (used + length >= capacity) length = capacity - 1 - used;
    std::memcpy(out + used, bytes, length);
    used += length;
}

// Every message goes to stderr whole; returns the text for the box, with its
// long lines shortened.
const char* logAndShorten(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    static char boxText[TextCapacity];
    shortenForBox(text, boxText, sizeof boxText);
    return boxText;
}

void logNoBox(const char* reason) {
    std::fprintf(stderr, "(no message box could be shown: %s)\n", reason);
    std::fflush(stderr);
}

// Why no box can be shown at all, or null. Where SDL's own box cannot reach
// the display, SDL 2.26 runs zenity instead, and takes zenity failing in its
// turn (no display it can open either: status 1, nothing printed) for a box
// the player closed: a message nobody saw would pass for shown, and a
// question for answered with Cancel.
const char* noBoxPossible() {
    if (boxesStopped) return "the editor is ending";
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x11 && *x11) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return "the display named in DISPLAY cannot be opened";
        XCloseDisplay(display);
        return nullptr;
    }
    if (wayland && *wayland) return nullptr;  // zenity can show it there
    return "there is no display (DISPLAY is not set)";
}

// A path has no spaces, or starts at the root.
bool looksLikePath(const char* line, std::size_t length) {
    return line[0] == '/' || std::memchr(line, ' ', length) == nullptr;
}

// Cut between whole UTF-8 characters: its start, "...", and its end.
void appendShortenedPath(char* out, std::size_t& used, std::size_t capacity, const char* line, std::size_t length) {
    std::size_t head = KeptAtStart;
    while (head > 0 && isContinuationByte(line[head])) --head;
    std::size_t tail = length - KeptAtEnd;
    while (tail < length && isContinuationByte(line[tail])) ++tail;
    append(out, used, capacity, line, head);
    append(out, used, capacity, Ellipsis, sizeof Ellipsis - 1);
    append(out, used, capacity, line + tail, length - tail);
}

// Breaks a sentence at its last space that keeps a piece within the limit.
void appendWrapped(char* out, std::size_t& used, std::size_t capacity, const char* line, std::size_t length) {
    while (length > BoxLineLimit) {
        std::size_t cut = BoxLineLimit;
        while (cut > 0 && line[cut] != ' ') --cut;
        if (cut == 0) break;  // one word longer than a line stays whole
        append(out, used, capacity, line, cut);
        append(out, used, capacity, "\n", 1);
        line += cut + 1;
        length -= cut + 1;
    }
    append(out, used, capacity, line, length);
}

}  // namespace

void shortenForBox(const char* text, char* boxText, std::size_t capacity) {
    if (capacity == 0) return;
    std::size_t used = 0;
    for (const char* line = text; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        if (length <= BoxLineLimit)
            append(boxText, used, capacity, line, length);
        else if (looksLikePath(line, length))
            appendShortenedPath(boxText, used, capacity, line, length);
        else
            appendWrapped(boxText, used, capacity, line, length);
        if (!end) break;
        append(boxText, used, capacity, "\n", 1);
        line = end + 1;
    }
    boxText[used] = '\0';
}

bool showMessageBox(const char* caption, const char* text) {
    const char* boxText = logAndShorten(caption, text);
    if (const char* reason = noBoxPossible()) {
        logNoBox(reason);
        return false;
    }
    // Needs no SDL initialisation.
    const ShowingBox showing;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, boxText, nullptr) == 0) return true;
    logNoBox(SDL_GetError());
    return false;
}

BoxAnswer askInMessageBox(const char* caption, const char* text, const char* confirmLabel) {
    const char* boxText = logAndShorten(caption, text);
    if (const char* reason = noBoxPossible()) {
        logNoBox(reason);
        return AnswerNoBox;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, AnswerConfirm, confirmLabel},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, AnswerCancel, "Cancel"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, nullptr, caption, boxText, 2, buttons, nullptr};
    int pressed = -1;
    const ShowingBox showing;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        logNoBox(SDL_GetError());
        return AnswerNoBox;
    }
    return pressed == AnswerConfirm ? AnswerConfirm : AnswerCancel;
}

void stopShowingMessageBoxes() { boxesStopped = 1; }

void closeOpenMessageBoxes() {
    // The folder chooser the editor may run at start has ended before the
    // handlers that call this exist: the children are the boxes (and the
    // helpers SDL runs for them). They are listed by the kernel per
    // thread, and boxes are shown from the main thread, whose id is the
    // process's. Only system calls here: this runs in a signal handler.
    char path[64] = "/proc/self/task/";
    std::size_t length = std::strlen(path);
    char digits[16];
    std::size_t count = 0;
    for (pid_t pid = getpid(); pid > 0; pid /= 10) digits[count++] = static_cast<char>('0' + pid % 10);
    while (count > 0) path[length++] = digits[--count];
    std::memcpy(path + length, "/children", sizeof "/children");

    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char list[512];
    const ssize_t got = read(fd, list, sizeof list - 1);
    close(fd);
    pid_t child = 0;
    for (ssize_t i = 0; i < got; ++i) {
        if (list[i] >= '0' && list[i] <= '9') {
            child = child * 10 + (list[i] - '0');
        } else if (child > 0) {
            kill(child, SIGKILL);  // its own copy of the editor's handlers must not run
            child = 0;
        }
    }
    if (child > 0) kill(child, SIGKILL);
}
