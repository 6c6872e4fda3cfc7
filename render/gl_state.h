// The GL state every primitive shares: the area it draws in, and what the
// pipeline is set up to draw next.
#pragma once

#include <GL/gl.h>

#include <cstdint>

// Sets the viewport and a pixel projection (origin bottom-left, y up) for a
// width x height area: the window, or an offscreen frame. A picture or line
// of text whose corner falls outside the area draws nothing at all, as GL
// does for a raster position outside it. An area stored top row first (an
// offscreen frame kept the way the window keeps its rows) has the same
// coordinates; only its rows lie the other way round in memory.
void useDrawingArea(int32_t width, int32_t height, bool topRowFirst = false);
bool insideDrawingArea(int32_t x, int32_t y);
int32_t drawingAreaWidth();
int32_t drawingAreaHeight();
bool drawingAreaIsTopRowFirst();

// Pictures come from the picture atlas, letters from the glyph atlas, fills
// and lines are plain. Changing this costs the software renderer a new
// shader, so each primitive asks for what it needs and the state changes
// only when the previous primitive left another.
enum class DrawingMode { Unknown, Plain, Pictures, Letters };
// Pictures are drawn by `program` where there is one (see
// makeFragmentProgram), by the texture environment where it is 0.
void useDrawingMode(DrawingMode mode, GLuint texture = 0, GLuint program = 0);

// The pipeline state is no longer known: a new GL context, a texture made
// again, or GL calls from outside the primitives. The next primitive sets
// it whole.
void forgetDrawingMode();

// A new texture of width x height texels, bound, its texels not yet given:
// nearest texel, clamped at the edges, and in the 8-bit BGRA the software
// renderer samples and draws into fastest. Every picture, letter and
// offscreen frame lives in one.
GLuint makePixelTexture(GLsizei width, GLsizei height);

// Gives texels x to x + width and rows y to y + height of the bound texture
// from `texels`, rows packed one after another in `format` bytes, whatever
// unpacking the caller has set (which is left as it was).
void uploadTexels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, const void* texels);

// A fragment program made from the text of an ARB assembly program, or 0
// where GL has none or refuses the text. A program is made in a moment,
// where the GLSL compiler would add tens of milliseconds to the start.
GLuint makeFragmentProgram(const char* text);

// The software renderer frees several megabytes of scene memory after every
// frame it draws; glibc is asked to keep it rather than hand it back to the
// kernel and fault it in again, which doubled the editor's CPU per frame.
// Called first thing in main.
void keepRendererMemory();

// Plain GL as the primitives found it: no texturing, no alpha test. For
// drawing with GL calls of one's own after the primitives.
void restorePlainGl();
