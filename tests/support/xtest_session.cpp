// xtest_session EDITOR GAME_DIR SEED KEYS: a random session with the real
// editor. Writes a random Profile.dat into GAME_DIR, starts EDITOR there,
// presses KEYS random keys as real X key events (XTest) and plays each on
// the model of tests/support/editor_model.h too. After every key the window
// title read back from X must be the model's; after every Ctrl+S the file
// must hold the model's image followed by the file's own tail. Last it leaves
// through the exit prompt, by Save or Don't Save, and the editor must end
// with status 0 and the file hold what the model says. A mismatch prints the
// seed and the keys. Exit status 0 when everything matched.
#include "tests/support/editor_model.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Press {
    KeySym symbol;
    bool control;
    const char* name;
    bool shift = false;
};

std::string gameDir, editorPath;
unsigned seed = 0;
std::vector<std::string> pressed;
pid_t editor = 0;

[[noreturn]] void fail(const std::string& why) {
    if (editor > 0) {
        kill(editor, SIGKILL);
        waitpid(editor, nullptr, 0);
    }
    std::fprintf(stderr, "MISMATCH (seed %u, after %zu keys): %s\nkeys:", seed, pressed.size(), why.c_str());
    for (const std::string& key : pressed) std::fprintf(stderr, " %s", key.c_str());
    std::fprintf(stderr, "\n");
    std::exit(1);
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Random bytes, longer than the image, with mostly real weapon and item
// types and levels in their places.
Bytes randomProfile(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes profile(1540 + byte(random) * 8);
    for (uint8_t& b : profile) b = static_cast<uint8_t>(byte(random));
    for (int slot = 0; slot < 5; ++slot) {
        if (byte(random) < 220) profile[56 + 20 * slot] = static_cast<uint8_t>(byte(random) % 14);
        if (byte(random) < 220) profile[60 + 20 * slot] = static_cast<uint8_t>(1 + byte(random) % 3);
    }
    for (int slot = 0; slot < 24; ++slot)
        if (byte(random) < 230) profile[216 + 4 * slot] = static_cast<uint8_t>(byte(random) % 40);
    return profile;
}

// The editor windows under `window`, another editor's among them.
void findEditorWindows(Display* display, Window window, std::set<Window>& found) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        if (std::strcmp(name, "Vellomar") == 0 || std::strcmp(name, "*Vellomar") == 0) found.insert(window);
        XFree(name);
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) findEditorWindows(display, children[i], found);
        if (children) XFree(children);
    }
}

std::set<Window> editorWindows(Display* display) {
    std::set<Window> found;
    findEditorWindows(display, DefaultRootWindow(display), found);
    return found;
}

// How often the editor's main thread has gone to sleep: it sleeps between
// its timer ticks, and waits for its renderer while it draws a frame.
long sleepsOfEditor() {
    const std::string path = "/proc/" + std::to_string(editor) + "/task/" + std::to_string(editor) + "/status";
    std::ifstream status(path);
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    return -1;
}

// Waits until the editor has taken the keys sent so far and drawn a frame
// after them, as the model assumes: on a busy machine a fixed pause can end
// before the editor ran at all.
void waitForTheEditor(Display* display) {
    XSync(display, False);
    const long before = sleepsOfEditor();
    pause(40);
    for (int tries = 0; tries < 500 && sleepsOfEditor() < before + 4; ++tries) pause(10);
    pause(10);
}

std::string titleOf(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

void send(Display* display, const Press& press) {
    const KeyCode code = XKeysymToKeycode(display, press.symbol);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (press.control) XTestFakeKeyEvent(display, control, True, CurrentTime);
    if (press.shift) XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (press.shift) XTestFakeKeyEvent(display, shift, False, CurrentTime);
    if (press.control) XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
}

// What a key does to the model, as GLUT hands it to the editor.
void play(model::Editor& editor, const Press& press) {
    switch (press.symbol) {
        case XK_Left: editor.specialKey(100); break;
        case XK_Up: editor.specialKey(101); break;
        case XK_Right: editor.specialKey(102); break;
        case XK_Down: editor.specialKey(103); break;
        case XK_Return: editor.key(13, 0); break;
        case XK_BackSpace: editor.key(8, 0); break;
        case XK_Escape: editor.key(27, 0); break;
        case XK_x: editor.key('x', 0); break;
        case XK_s: editor.key(press.control ? 19 : 's', press.control ? 2 : 0); break;
        // Ctrl+Z and Ctrl+Y arrive as their control characters, Shift counted.
        case XK_z: editor.key(26, press.shift ? 3 : 2); break;
        case XK_y: editor.key(25, 2); break;
        default: editor.key(static_cast<unsigned char>('0' + (press.symbol - XK_0)), 0); break;
    }
}

Press randomPress(std::mt19937& random) {
    static const Press arrows[] = {
        {XK_Left, false, "Left"}, {XK_Up, false, "Up"}, {XK_Right, false, "Right"}, {XK_Down, false, "Down"}};
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const int kind = std::uniform_int_distribution<int>(0, 109)(random);
    if (kind < 45) return arrows[kind % 4];
    if (kind < 65) return {XK_Return, false, "Return"};
    if (kind < 82) {
        const int digit = kind % 10;
        return {static_cast<KeySym>(XK_0 + digit), false, digits[digit]};
    }
    if (kind < 88) return {XK_BackSpace, false, "BackSpace"};
    if (kind < 93) return {XK_Escape, false, "Escape"};
    if (kind < 95) return {XK_x, false, "x"};
    if (kind < 100) return {XK_s, true, "ctrl+s"};
    if (kind < 105) return {XK_z, true, "ctrl+z"};
    if (kind < 107) return {XK_z, true, "ctrl+shift+z", true};
    return {XK_y, true, "ctrl+y"};
}

bool editorOpen(const model::Editor& m) {
    return m.healthStep != 0 || m.weapons[m.selectedWeapon].menuChoice != 0 || m.prompt != 0 ||
           m.items[m.selectedItem].choosing;
}

// The file holds the image's bytes, then what it had past them.
Bytes expectedFile(const std::array<uint8_t, model::ImageSize>& image, const Bytes& original) {
    Bytes file(image.begin(), image.end());
    if (original.size() > file.size()) file.insert(file.end(), original.begin() + model::ImageSize, original.end());
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: xtest_session EDITOR GAME_DIR SEED KEYS\n");
        return 2;
    }
    editorPath = argv[1];
    gameDir = argv[2];
    seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    const int keys = std::atoi(argv[4]);
    const std::string save = gameDir + "/Profile.dat";

    std::mt19937 random(seed);
    const Bytes original = randomProfile(random);
    writeFile(save, original);
    model::Editor expected;
    expected.load(original);

    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("no X display");
    const std::set<Window> others = editorWindows(display);
    editor = fork();
    if (editor == 0) {
        if (chdir(gameDir.c_str()) != 0) _exit(127);
        if (!std::freopen(".editor.out", "w", stdout) || !std::freopen(".editor.err", "w", stderr)) _exit(127);
        execl(editorPath.c_str(), editorPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Window window = 0;
    for (int tries = 0; tries < 100 && !window; ++tries, pause(100))
        for (Window w : editorWindows(display))
            if (!others.count(w)) window = w;
    if (!window) fail("the editor window did not appear");
    pause(300);
    waitForTheEditor(display);  // its first frames count the slots
    expected.frame();
    XSetInputFocus(display, window, RevertToParent, CurrentTime);

    const auto settle = [&](const Press& press) {
        pressed.push_back(press.name);
        send(display, press);
        play(expected, press);
        waitForTheEditor(display);
        expected.frame();
        // A busy machine may be late with the title's tick, never with
        // another title.
        std::string title = titleOf(display, window);
        for (int tries = 0; tries < 30 && title != expected.title(); ++tries, pause(100))
            title = titleOf(display, window);
        if (title != expected.title())
            fail("the title is \"" + title + "\", the model says \"" + expected.title() + "\"");
        if (press.symbol == XK_s && press.control) {
            const Bytes want = expectedFile(expected.saved, original);
            Bytes got;
            for (int tries = 0; tries < 30 && (got = readFile(save)) != want; ++tries) pause(100);
            if (got != want) fail("the saved file is not the model's");
        }
    };

    for (int k = 0; k < keys; ++k) {
        Press press = randomPress(random);
        // Save and Don't Save end the editor: kept for the end.
        const bool ends =
            press.symbol == XK_Return && expected.focus == 4 && (expected.prompt == 1 || expected.prompt == 2);
        if (ends) press = {XK_Left, false, "Left"};
        settle(press);
    }

    // Out through the exit prompt.
    for (int k = 0; k < 4 && editorOpen(expected); ++k) settle({XK_Escape, false, "Escape"});
    while (expected.focus != 4) settle({XK_Up, false, "Up"});
    settle({XK_Return, false, "Return"});
    const bool saving = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    if (!saving) settle({XK_Right, false, "Right"});
    pressed.push_back("Return");
    send(display, {XK_Return, false, "Return"});
    play(expected, {XK_Return, false, "Return"});
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 100 && !ended; ++tries, pause(100)) ended = waitpid(editor, &status, WNOHANG) == editor;
    if (!ended) fail("the editor did not end through its exit prompt");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the editor ended with status " + std::to_string(status));
    const bool modelSaves = expected.ending == model::Ending::SavesAndEnds;
    if (modelSaves != saving) fail("the model ended another way");
    const Bytes want = expectedFile(modelSaves ? expected.image : expected.saved, original);
    if (readFile(save) != want) fail(saving ? "Save wrote another file" : "Don't Save left another file");
    std::printf("seed %u: %zu keys, the title after each and every save as the model says; ended by %s\n", seed,
                pressed.size(), saving ? "Save" : "Don't Save");
    XCloseDisplay(display);
    return 0;
}
