// GL's framebuffer objects are core since 3.0; Mesa's libGL exports them.
#define GL_GLEXT_PROTOTYPES
#include "render/offscreen_frame.h"

#include "render/gl_state.h"

#include <GL/gl.h>

namespace {

struct Picture {
    GLuint framebuffer = 0;
    GLuint colour = 0;
};
Picture pictures[PictureCount];
// The drawing area the picture interrupts, given back by endPicture.
int32_t areaBeforeWidth = FrameWidth, areaBeforeHeight = FrameHeight;
bool areaBeforeTopRowFirst = false;

// Made on first use: only the blink combinations that occur cost memory.
// The BGRA layout is the window's own, which the software renderer draws
// into fastest and copies to the window row by row.
void make(Picture& p) {
    p.colour = makePixelTexture(FrameWidth, FrameHeight);
    glGenFramebuffers(1, &p.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.colour, 0);
    forgetDrawingMode();  // the texture binding changed
}

}  // namespace

void beginPicture(int picture) {
    Picture& p = pictures[picture];
    if (p.framebuffer == 0) make(p);
    areaBeforeWidth = drawingAreaWidth();
    areaBeforeHeight = drawingAreaHeight();
    areaBeforeTopRowFirst = drawingAreaIsTopRowFirst();
    glBindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    // Stored top row first, as the window keeps its rows: the copy to the
    // window is then a plain copy of rows. The same pixels are covered
    // either way, since every edge the frame draws lies on whole pixels in y.
    useDrawingArea(FrameWidth, FrameHeight, true);
}

void endPicture() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    useDrawingArea(areaBeforeWidth, areaBeforeHeight, areaBeforeTopRowFirst);
}

void copyPicture(int from, int to) {
    Picture& target = pictures[to];
    if (target.framebuffer == 0) make(target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictures[from].framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    glBlitFramebuffer(0, 0, FrameWidth, FrameHeight, 0, 0, FrameWidth, FrameHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void presentPicture(int picture, int scale, int left, int bottom, int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictures[picture].framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool covered = left <= 0 && bottom <= 0 && left + scale * FrameWidth >= windowWidth &&
                         bottom + scale * FrameHeight >= windowHeight;
    if (!covered) glClear(GL_COLOR_BUFFER_BIT);
    // Whole multiples of the frame's pixels, nearest filtering: every pixel
    // keeps its colour, however large. The source rows run top to bottom.
    glBlitFramebuffer(0, FrameHeight, FrameWidth, 0, left, bottom, left + scale * FrameWidth,
                      bottom + scale * FrameHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void forgetPictures() {
    for (Picture& p : pictures) p = Picture{};
}
