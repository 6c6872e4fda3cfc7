// Preloaded into a GLUT program (LD_PRELOAD) to list the drawing calls of
// its frames: each call below is tallied by kind (pictures by size, text by
// font, primitives by mode, switches by what they switch) until the next
// glXSwapBuffers closes the frame. Every distinct frame is printed once, with
// how many frames looked exactly like it, to GL_CENSUS_FILE (or standard
// error) at exit, and every 32 frames as well, since a killed program never
// exits. Used to see how the editor draws a frame: pictures and letters
// from textures, uploads only when a window is new, one copy per frame;
// calls not listed here are not seen.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// The calls tallied since the last swap, keyed by label with a count for each. A pointer set to
// nullptr is constant-initialised, so it is valid even if an intercepted call arrives before this
// library's dynamic initialisers run.
std::map<std::string, long>* frame = nullptr;
// Keyed by the whole text of a frame's listing, so two frames merge only when every label and
// every count match.
std::map<std::string, long>* frames = nullptr;  // frame listing -> how many frames had it

// Creates the map on first use, because the intercepted calls can come at any point in the
// program's life. Each call adds one to its label's count.
void tally(const std::string& key) {
    if (!frame) frame = new std::map<std::string, long>;
    ++(*frame)[key];
}

// Turns the enums used in labels into readable text. Any other value prints as hex with at least
// four digits, so 0x1 becomes "0x0001".
std::string name(GLenum value) {
    switch (value) {
        case GL_COLOR_LOGIC_OP: return "GL_COLOR_LOGIC_OP";
        case GL_OR: return "GL_OR";
        case GL_XOR: return "GL_XOR";
        case GL_COPY: return "GL_COPY";
        case GL_QUADS: return "GL_QUADS";
        case GL_LINES: return "GL_LINES";
        case GL_BLEND: return "GL_BLEND";
        case GL_TEXTURE_2D: return "GL_TEXTURE_2D";
        case GL_ALPHA_TEST: return "GL_ALPHA_TEST";
        case GL_FRAMEBUFFER: return "GL_FRAMEBUFFER";
        case GL_READ_FRAMEBUFFER: return "GL_READ_FRAMEBUFFER";
        case GL_DRAW_FRAMEBUFFER: return "GL_DRAW_FRAMEBUFFER";
        default: {
            // Holds "0x", at most eight hex digits of a 32-bit GLenum and the terminator, which is
            // well under 16 bytes.
            char text[16];
            std::snprintf(text, sizeof text, "0x%04x", value);
            return text;
        }
    }
}

// Compares against GLUT's font handles by pointer. Every other font shares one label, so their
// calls merge in the tally.
std::string fontName(void* font) {
    if (font == GLUT_BITMAP_TIMES_ROMAN_24) return "TIMES_ROMAN_24";
    if (font == GLUT_BITMAP_TIMES_ROMAN_10) return "TIMES_ROMAN_10";
    if (font == GLUT_BITMAP_HELVETICA_12) return "HELVETICA_12";
    if (font == GLUT_BITMAP_HELVETICA_18) return "HELVETICA_18";
    return "other font";
}

// RTLD_NEXT finds the next definition after this library in lookup order, which is the real GL,
// GLUT or X function being wrapped.
template <typename Function>
Function real(const char* symbol) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

// Reopens the file with "w" each time, so each periodic print replaces the last one and the file
// holds the latest full census. On standard error each call adds another full census instead.
// Nothing is printed before the first swap, or if the file cannot be opened.
void printCensus() {
    if (!frames) return;
    const char* path = std::getenv("GL_CENSUS_FILE");
    std::FILE* out = path && *path ? std::fopen(path, "w") : stderr;
    if (!out) return;
    // Each listing already ends in a newline, and listings come out in the map's string order, not
    // in the order frames were seen.
    for (const auto& [listing, count] : *frames)
        std::fprintf(out, "== frame seen %ld times\n%s", count, listing.c_str());
    if (out != stderr) std::fclose(out);
}

// Runs only on a normal exit or unload, which is why the swap also prints periodically.
__attribute__((destructor)) void printAtExit() { printCensus(); }

}  // namespace

// Defines an exported C function with the wrapped name and signature, so it takes the place of the
// library's own. It looks up the real function once on first call, tallies the label, then
// forwards the arguments and result. The label expression can use the parameters.
#define PASS_THROUGH(ret, fn, params, args, key)           \
    extern "C" ret fn params {                             \
        static const auto next = real<ret(*) params>(#fn); \
        tally(key);                                        \
        return next args;                                  \
    }

// Labels decide what merges: glDrawPixels is keyed by size, so a 64x8 and an 8x8 picture count
// apart, while glVertex2f only counts calls.
PASS_THROUGH(void, glClear, (GLbitfield mask), (mask), "glClear")
PASS_THROUGH(void, glDrawPixels, (GLsizei w, GLsizei h, GLenum f, GLenum t, const void* p), (w, h, f, t, p),
             "glDrawPixels " + std::to_string(w) + "x" + std::to_string(h))
PASS_THROUGH(void, glRasterPos2f, (GLfloat x, GLfloat y), (x, y), "glRasterPos2f")
PASS_THROUGH(void, glRasterPos2i, (GLint x, GLint y), (x, y), "glRasterPos2i")
PASS_THROUGH(void, glPixelZoom, (GLfloat x, GLfloat y), (x, y), "glPixelZoom")
PASS_THROUGH(void, glBitmap, (GLsizei w, GLsizei h, GLfloat xo, GLfloat yo, GLfloat xm, GLfloat ym, const GLubyte* b),
             (w, h, xo, yo, xm, ym, b), "glBitmap")
PASS_THROUGH(void, glutBitmapCharacter, (void* font, int c), (font, c), "glutBitmapCharacter " + fontName(font))
PASS_THROUGH(void, glBegin, (GLenum mode), (mode), "glBegin " + name(mode))
PASS_THROUGH(void, glEnd, (void), (), "glEnd")
PASS_THROUGH(void, glVertex2i, (GLint x, GLint y), (x, y), "glVertex2i")
PASS_THROUGH(void, glVertex2f, (GLfloat x, GLfloat y), (x, y), "glVertex2f")
PASS_THROUGH(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b), "glColor3f")
PASS_THROUGH(void, glColor3fv, (const GLfloat* v), (v), "glColor3fv")
PASS_THROUGH(void, glColor3ub, (GLubyte r, GLubyte g, GLubyte b), (r, g, b), "glColor3ub")
PASS_THROUGH(void, glEnable, (GLenum cap), (cap), "glEnable " + name(cap))
PASS_THROUGH(void, glDisable, (GLenum cap), (cap), "glDisable " + name(cap))
PASS_THROUGH(void, glLogicOp, (GLenum op), (op), "glLogicOp " + name(op))
PASS_THROUGH(void, glLineWidth, (GLfloat w), (w), "glLineWidth")
PASS_THROUGH(void, glPixelStorei, (GLenum p, GLint v), (p, v), "glPixelStorei")
PASS_THROUGH(void, glPushClientAttrib, (GLbitfield m), (m), "glPushClientAttrib")
PASS_THROUGH(void, glPopClientAttrib, (void), (), "glPopClientAttrib")
PASS_THROUGH(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t), "glTexCoord2f")
PASS_THROUGH(void, glTexImage2D,
             (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum f, GLenum t,
              const void* p),
             (target, level, internal, w, h, border, f, t, p), "glTexImage2D")
PASS_THROUGH(void, glTexSubImage2D,
             (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, const void* p),
             (target, level, x, y, w, h, f, t, p), "glTexSubImage2D")
PASS_THROUGH(void, glBindTexture, (GLenum target, GLuint texture), (target, texture), "glBindTexture")
PASS_THROUGH(void, glTexEnvi, (GLenum target, GLenum name, GLint value), (target, name, value), "glTexEnvi")
PASS_THROUGH(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer),
             "glBindFramebuffer " + name(target))
PASS_THROUGH(void, glBlitFramebuffer,
             (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield mask,
              GLenum filter),
             (sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter), "glBlitFramebuffer")
PASS_THROUGH(void, glReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p),
             (x, y, w, h, f, t, p), "glReadPixels")
PASS_THROUGH(void, glFinish, (void), (), "glFinish")
PASS_THROUGH(void, glFlush, (void), (), "glFlush")
PASS_THROUGH(void, glutReshapeWindow, (int w, int h), (w, h), "glutReshapeWindow")
PASS_THROUGH(int, XResizeWindow, (Display* d, Window w, unsigned int width, unsigned int height),
             (d, w, width, height), "XResizeWindow")

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    // The swap is tallied inside the frame it ends, so every listing holds "glXSwapBuffers: 1".
    static const auto next = real<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    tally("glXSwapBuffers");
    next(display, drawable);
    if (!frames) frames = new std::map<std::string, long>;
    std::string listing;
    // frame is never null here, because the tally two lines up created it if needed. Each label
    // becomes a line such as "  glEnd: 12".
    for (const auto& [key, count] : *frame) listing += "  " + key + ": " + std::to_string(count) + "\n";
    ++(*frames)[listing];
    // Calls made after this swap belong to the next frame.
    frame->clear();
    static long count = 0;
    // Every 32nd swap rewrites the census, but only when GL_CENSUS_FILE is set; otherwise it is
    // printed only at exit.
    if (++count % 32 == 0 && std::getenv("GL_CENSUS_FILE")) printCensus();
}
