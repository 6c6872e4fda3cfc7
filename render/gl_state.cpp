/*
 * Wraps the fixed-function GL state the renderer switches between: the drawing area's viewport and
 * projection, and a drawing mode for pictures, letters or plain fills. The area and mode are kept
 * in globals so that useDrawingMode skips all GL calls when the mode has not changed;
 * forgetDrawingMode makes the next call set everything again, as a new context needs. Fragment
 * programs are looked up lazily through freeglut and used only when the driver lists the
 * extension.
 */
#include "render/gl_state.h"

#include "render/layout.h"

#include <GL/freeglut.h>
#include <GL/glext.h>
#include <malloc.h>

#include <cstring>

namespace {

int32_t areaWidth = FrameWidth;
int32_t areaHeight = FrameHeight;
bool areaTopRowFirst = false;
DrawingMode currentMode = DrawingMode::Unknown;
bool programOn = false;  // a fragment program replaces the texture environment

// Fragment programs are an extension: its entry points are looked up once.
PFNGLGENPROGRAMSARBPROC genPrograms = nullptr;
PFNGLBINDPROGRAMARBPROC bindProgram = nullptr;
PFNGLPROGRAMSTRINGARBPROC programString = nullptr;

// Checks the extension string on every call but resolves the three entry points only once; false
// unless all three were found.
bool haveFragmentPrograms() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !std::strstr(extensions, "GL_ARB_fragment_program")) return false;
    if (!genPrograms) {
        genPrograms = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(glutGetProcAddress("glGenProgramsARB"));
        bindProgram = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(glutGetProcAddress("glBindProgramARB"));
        programString = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(glutGetProcAddress("glProgramStringARB"));
    }
    return genPrograms && bindProgram && programString;
}

// With a non-zero program, binds and enables it; with zero, disables programs only if one may be
// on and the extension was loaded, since glDisable of an enum the driver does not know raises
// GL_INVALID_ENUM.
void useProgram(GLuint program) {
    if (program != 0) {
        bindProgram(GL_FRAGMENT_PROGRAM_ARB, program);
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    } else if (programOn && bindProgram) {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
    programOn = program != 0;
}

}  // namespace

void useDrawingArea(int32_t width, int32_t height, bool topRowFirst) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With topRowFirst, y 0 is the top row and y grows downward; otherwise y 0 is the bottom row,
    // as GL has it.
    if (topRowFirst)
        glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    else
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    areaWidth = width;
    areaHeight = height;
    areaTopRowFirst = topRowFirst;
}

// GL's clip volume includes its edges: a corner at x 640 is still inside.
bool insideDrawingArea(int32_t x, int32_t y) { return x >= 0 && x <= areaWidth && y >= 0 && y <= areaHeight; }

int32_t drawingAreaWidth() { return areaWidth; }

int32_t drawingAreaHeight() { return areaHeight; }

bool drawingAreaIsTopRowFirst() { return areaTopRowFirst; }

void useDrawingMode(DrawingMode mode, GLuint texture, GLuint program) {
    // Only a change of mode sets state: a call in the same mode with another texture binds
    // nothing.
    if (mode == currentMode) return;
    currentMode = mode;
    // Every mode but Pictures turns any program off.
    useProgram(mode == DrawingMode::Pictures ? program : 0);
    switch (mode) {
        case DrawingMode::Pictures:
            // The texel's colour as it is, like the pixels glDrawPixels wrote:
            // by the program, or else by the texture environment.
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glDisable(GL_ALPHA_TEST);
            break;
        case DrawingMode::Letters:
            // An alpha texture under GL_MODULATE keeps the current colour
            // exactly and takes only the coverage from the glyph; uncovered
            // pixels are dropped, as a bitmap's zero bits are.
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
            // Only texels with alpha above 0.5 are drawn.
            glAlphaFunc(GL_GREATER, 0.5f);
            glEnable(GL_ALPHA_TEST);
            break;
        case DrawingMode::Plain:
        case DrawingMode::Unknown:
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_ALPHA_TEST);
            break;
    }
}

// Allocates the storage without data, with nearest filtering and clamped edges so that texels map
// one to one and never blend with neighbours or wrap. Leaves the new texture bound, which
// uploadTexels writes into.
GLuint makePixelTexture(GLsizei width, GLsizei height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

void uploadTexels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, const void* texels) {
    // Saves and restores the client pixel-store state, so the tightly packed unpack settings set
    // here do not leak into other uploads.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, texels);
    glPopClientAttrib();
}

GLuint makeFragmentProgram(const char* text) {
    if (!haveFragmentPrograms()) return 0;
    // Drains up to 16 earlier errors so that the check after glProgramStringARB sees only its own;
    // the loop has no body.
    for (int stale = 0; stale < 16 && glGetError() != GL_NO_ERROR; ++stale) {
    }
    GLuint program = 0;
    genPrograms(1, &program);
    bindProgram(GL_FRAGMENT_PROGRAM_ARB, program);
    programString(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(text)), text);
    // A program text that fails to load gives 0, the value useProgram treats as no program.
    return glGetError() == GL_NO_ERROR ? program : 0;
}

// Raises glibc's trim threshold to 64 MiB, so memory the renderer frees stays in the heap instead
// of going back to the system.
void keepRendererMemory() { mallopt(M_TRIM_THRESHOLD, 64 << 20); }

void forgetDrawingMode() {
    currentMode = DrawingMode::Unknown;
    programOn = true;  // so that the next mode turns any program off
}

// Sets plain mode whatever mode was recorded, for when GL state may have changed outside this
// file.
void restorePlainGl() {
    forgetDrawingMode();
    useDrawingMode(DrawingMode::Plain);
}
