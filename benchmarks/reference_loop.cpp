// The yardstick for the editor's frame: a GLUT program with no records, no
// files, no sound and no logic, that draws what the editor draws on its
// busiest ordinary screen (five weapons with four-digit ammunition, all 24
// item slots, the first weapon's stats form open) with the GL calls of the
// editor's original design: every picture through glDrawPixels at zoom 2,
// every letter through glutBitmapCharacter, every frame drawn whole, with
// the same logic-operation switches, quads, lines and strings, from static
// dummy pixels. What the editor spends against it is what its own design
// costs or saves.
//
//   reference_loop                   redraws at 30 Hz (a 33 ms GLUT timer) until killed
//   reference_loop --frames N        draws N bare and N busy frames back to back,
//                                    each ended by glFinish, and prints the means
//   reference_loop --busy-frames N   draws N busy frames and ends (for counting
//                                    instructions under callgrind)
#include "benchmarks/alloc_counter.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int TickMs = 33;

void* const Large = GLUT_BITMAP_TIMES_ROMAN_24;

// Dummy pictures, one buffer for each distinct picture the editor draws on
// that screen. Mesa's glDrawPixels keeps the texture of the latest call and
// reuses it when the next call passes the same pointer and size, so sharing
// one buffer among all pictures would make the yardstick unfairly cheap.
struct Picture {
    int width, height;
    const unsigned char* pixels;
};

unsigned char arena[96 * 1024];
std::size_t arenaUsed = 0;

Picture makePicture(int width, int height) {
    const std::size_t size = static_cast<std::size_t>(width * height * 3);
    unsigned char* pixels = arena + arenaUsed;
    arenaUsed += (size + 63) / 64 * 64;
    if (arenaUsed > sizeof arena) std::abort();
    for (std::size_t i = 0; i < size; ++i) pixels[i] = static_cast<unsigned char>((arenaUsed + i) * 37 + 11);
    return Picture{width, height, pixels};
}

struct Pictures {
    Picture topLeft = makePicture(8, 12), top = makePicture(232, 12), topRight = makePicture(4, 12);
    Picture left = makePicture(8, 24), right = makePicture(4, 24);
    Picture bottomLeft = makePicture(8, 12), bottom = makePicture(232, 12), bottomRight = makePicture(4, 12);
    Picture armsBanner = makePicture(64, 8), itemBanner = makePicture(64, 8);
    Picture slotFrame = makePicture(40, 40), levelLabel = makePicture(16, 8), slash = makePicture(8, 8);
    Picture weaponIcon[5] = {makePicture(16, 16), makePicture(16, 16), makePicture(16, 16), makePicture(16, 16),
                             makePicture(16, 16)};
    Picture digit[10] = {makePicture(8, 8), makePicture(8, 8), makePicture(8, 8), makePicture(8, 8), makePicture(8, 8),
                         makePicture(8, 8), makePicture(8, 8), makePicture(8, 8), makePicture(8, 8), makePicture(8, 8)};
    Picture expBarEmpty = makePicture(40, 8), healthBarBack = makePicture(40, 8), heart = makePicture(8, 8);
    Picture healthBlank = makePicture(8, 8), healthDigit3 = makePicture(8, 8), healthDigit8 = makePicture(8, 8);
    Picture itemCursor = makePicture(32, 16);
    Picture itemIcon[24];
    Pictures() {
        for (Picture& icon : itemIcon) icon = makePicture(32, 16);
    }
};
const Pictures* pictures = nullptr;

void image(int x, int y, const Picture& picture, int height = 0) {
    if (height == 0) height = picture.height;
    glRasterPos2f(static_cast<float>(x), static_cast<float>(y + height));
    glPixelZoom(2.0f, -2.0f);
    glDrawPixels(picture.width, height, GL_RGB, GL_UNSIGNED_BYTE, picture.pixels);
}

void text(const char* s, int x, int y) {
    glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
    for (; *s; ++s) glutBitmapCharacter(Large, *s);
}

void logicOr() {
    glLogicOp(GL_OR);
    glEnable(GL_COLOR_LOGIC_OP);
}
void logicOff() { glDisable(GL_COLOR_LOGIC_OP); }
void white() { glColor3f(1.0f, 1.0f, 1.0f); }
void grey() { glColor3f(0.5f, 0.5f, 0.5f); }

void rectangle(float left, float bottom, float right, float top) {
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}

// A framed panel: 3 top pieces, `rows` pairs of side pieces, a shortened
// pair, 3 bottom pieces and the fill.
void panel(int x, int y, int rows, int shortHeight, int fillDepth) {
    static const float fill[3] = {25.0f / 255.0f, 33.0f / 255.0f, 66.0f / 255.0f};
    const Pictures& p = *pictures;
    image(x, y - 13, p.topLeft);
    image(x + 16, y - 13, p.top);
    image(x + 480, y - 13, p.topRight);
    int top = y - 24;
    for (int row = 0; row < rows; ++row, top -= 48) {
        image(x, top - 25, p.left);
        image(x + 480, top - 25, p.right);
    }
    image(x, top - shortHeight - 1, p.left, shortHeight);
    image(x + 480, top - shortHeight - 1, p.right, shortHeight);
    top -= 2 * shortHeight;
    image(x, top - 13, p.bottomLeft);
    image(x + 16, top - 13, p.bottom);
    image(x + 480, top - 13, p.bottomRight);
    glColor3fv(fill);
    rectangle(x + 10.0f, static_cast<float>(y - fillDepth), x + 480.0f, y - 10.0f);
}

// One weapon tile with a one-digit level and ammunition 1234 / 9999. The
// selected tile also gets its frame, the corner icon with its two edge lines,
// the logic-operation switches of its numerals and the experience bar.
void weaponTile(int slot, int x, int y, bool selected, int level) {
    const Pictures& p = *pictures;
    const Picture& icon = p.weaponIcon[slot];
    white();
    if (selected) {
        image(x - 2, y - 22, p.slotFrame);
        image(0, 411, icon);
        glColor3f(0.0f, 0.0f, 0.0627451f);
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        glVertex2i(0, 397);
        glVertex2i(32, 397);
        glEnd();
        glLineWidth(3.0f);
        glBegin(GL_LINES);
        glVertex2i(31, 397);
        glVertex2i(31, 428);
        glEnd();
    }
    image(x, y, icon);
    image(x, y - 22, p.levelLabel);
    if (selected) logicOr();
    image(x + 46, y - 22, p.digit[level]);
    if (selected) {
        logicOr();
        logicOr();
        logicOr();
    }
    // Current ammunition, 1234.
    for (int digit = 0; digit < 4; ++digit) {
        if (selected && (digit == 0 || digit == 2)) logicOr();
        image(x - 2 + 16 * digit, y - 38, p.digit[digit + 1]);
    }
    if (selected) logicOr();
    // Maximum ammunition, 9999.
    for (int digit = 0; digit < 4; ++digit) {
        if (digit == 0 || (selected && digit == 2)) logicOr();
        if (digit == 1) logicOff();
        image(x - 2 + 16 * digit, y - 54, p.digit[9]);
    }
    logicOff();
    if (selected) logicOr();
    image(x - 2, y - 54, p.slash);
    logicOff();
    logicOff();
    if (selected) {
        logicOff();
        image(0, 389, p.expBarEmpty);
        glColor3f(1.0f, 0.70980394f, 0.0f);
        rectangle(0.0f, 385.0f, 39.0f, 393.0f);
    }
}

void itemTile(int slot, bool selected) {
    const Pictures& p = *pictures;
    const int x = 96 + 64 * (slot % 6), y = 311 - 32 * (slot / 6);
    white();
    if (selected) {
        image(x, y, p.itemCursor);
        logicOr();
    }
    image(x, y, p.itemIcon[slot]);
    glDisable(GL_COLOR_LOGIC_OP);
}

// Health 38 of 50.
void healthBar() {
    const Pictures& p = *pictures;
    image(0, 453, p.heart);
    image(0, 437, p.healthBarBack);
    glColor3f(0.9176471f, 0.0980392f, 0.2431373f);
    rectangle(0.0f, 433.0f, 59.28f, 441.0f);
    glDisable(GL_COLOR_LOGIC_OP);
    // Two digits, each on an empty cell, after one more empty cell (whose
    // corner lies left of the window, so it draws nothing, as in the editor).
    image(-2, 453, p.healthBlank);
    image(14, 453, p.healthBlank);
    glDisable(GL_COLOR_LOGIC_OP);
    image(14, 453, p.healthDigit3);
    image(30, 453, p.healthBlank);
    glDisable(GL_COLOR_LOGIC_OP);
    image(30, 453, p.healthDigit8);
    glDisable(GL_COLOR_LOGIC_OP);
}

void statsForm() {
    grey();
    text("Lv:", 200, 98);
    text("1", 250, 98);
    grey();
    text("Exp:", 400, 98);
    text("5", 465, 98);
    glColor3f(1.0f, 1.0f, 1.0f);  // the caret
    rectangle(338.0f, 74.0f, 348.0f, 92.0f);
    white();
    text("Current Ammo:", 119, 74);
    text("1234", 290, 74);
    grey();
    text("Maximum Ammo:", 90, 50);
    text("9999", 290, 50);
    grey();
    text("OK", 320, 26);
}

void busyFrame() {
    const Pictures& p = *pictures;
    glClear(GL_COLOR_BUFFER_BIT);
    panel(76, 464, 5, 8, 296);
    image(98, 437, p.armsBanner);
    image(98, 335, p.itemBanner);
    panel(76, 132, 1, 16, 112);

    const int weaponX[] = {98, 178, 258, 338, 418};
    const int levels[] = {1, 2, 3, 2, 3};
    for (int slot = 0; slot < 5; ++slot) weaponTile(slot, weaponX[slot], 411, slot == 0, levels[slot]);
    for (int slot = 0; slot < 24; ++slot) itemTile(slot, slot == 0);

    healthBar();
    statsForm();
    grey();
    text("About", 10, 62);
    white();
    grey();
    text("EXIT", 10, 30);
    glutSwapBuffers();
}

// A busy frame and the wait for the rasteriser to finish it: what callgrind
// counts of the yardstick, as of the editor's frame of the same name.
// Not inlined: callgrind counts the instructions spent inside it.
[[gnu::noinline]] void busyFrameFinished() {
    busyFrame();
    glFinish();
}

void bareFrame() {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

void reshape(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, width, 0.0, height);
    glMatrixMode(GL_MODELVIEW);
}

void tick(int) {
    glutTimerFunc(TickMs, tick, 0);
    glutPostRedisplay();
}

bool shown = false;
void noteShown() { shown = true; }

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Mean milliseconds of `frames` calls of `frame`, each followed by glFinish.
template <typename Frame>
double meanFrame(Frame frame, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        frame();
        glFinish();
    }
    return millisecondsSince(start) / frames;
}

// The frames callgrind counts: as many busy frames as asked, once the window
// is shown.
// Turns the event loop until the window is shown (or `patience` has passed),
// then sets up its drawing area.
void waitUntilShown(std::chrono::seconds patience) {
    glutDisplayFunc(noteShown);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!shown && std::chrono::steady_clock::now() < giveUp) {
        glutMainLoopEvent();
        usleep(5000);
    }
    reshape(Width, Height);
}

int drawBusyFrames(int frames) {
    waitUntilShown(std::chrono::seconds(30));
    // Uncounted: the first frames compile the rasteriser's shaders.
    for (int i = 0; i < 10; ++i) {
        busyFrame();
        glFinish();
    }
    for (int i = 0; i < frames; ++i) busyFrameFinished();
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Alternates blocks of bare and busy frames so that a drift in the machine's
// speed falls on both, and reports the median block.
int timeFrames(int frames) {
    waitUntilShown(std::chrono::seconds(5));
    for (int i = 0; i < 20; ++i) {  // compiles the rasteriser's shader variants
        busyFrame();
        glFinish();
    }
    constexpr int Blocks = 5;
    const int perBlock = std::max(1, frames / Blocks);
    std::vector<double> bare, busy;
    alloc_counter::Counts busyAllocations{0, 0};
    for (int block = 0; block < Blocks; ++block) {
        bare.push_back(meanFrame(bareFrame, perBlock));
        const alloc_counter::Counts before = alloc_counter::now();
        busy.push_back(meanFrame(busyFrame, perBlock));
        const alloc_counter::Counts made = alloc_counter::now() - before;
        busyAllocations.total += made.total;
        busyAllocations.own += made.own;
    }
    const double bareMs = median(bare), busyMs = median(busy);
    const double count = static_cast<double>(perBlock * Blocks);
    std::printf("reference frames: %d bare and %d busy, in %d alternating blocks\n", perBlock * Blocks,
                perBlock * Blocks, Blocks);
    std::printf("reference bare frame: %.3f ms\n", bareMs);
    std::printf("reference busy frame: %.3f ms\n", busyMs);
    std::printf("reference busy/bare ratio: %.2f\n", busyMs / bareMs);
    std::printf("reference allocations per busy frame: %.1f (own code: %.1f)\n", busyAllocations.total / count,
                busyAllocations.own / count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0, busyFrames = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--busy-frames") == 0 && i + 1 < argc) {
            busyFrames = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--frames N | --busy-frames N]\n", argv[0]);
            return 2;
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "reference_loop: needs an X display (DISPLAY is not set)\n");
        return 1;
    }
    const Pictures all;
    pictures = &all;
    int glutArgc = 1;
    char* glutArgv[] = {argv[0], nullptr};
    glutInit(&glutArgc, glutArgv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(Width, Height);
    glutCreateWindow("reference_loop");
    glClearColor(0.0f, 0.0f, 16.0f / 255.0f, 1.0f);
    glutReshapeFunc(reshape);
    if (frames > 0) return timeFrames(frames);
    if (busyFrames > 0) return drawBusyFrames(busyFrames);

    glutDisplayFunc(busyFrame);
    glutTimerFunc(TickMs, tick, 0);
    glutMainLoop();
    return 0;
}
