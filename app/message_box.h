// The host's modal message windows.
//
// Every message also goes to stderr, whole, so that it is seen when no box
// can be shown (no display, no fonts for the box) and it stays in a
// terminal's scroll-back. In the box itself a path too long to fit on a
// screen is shortened in its middle, and a long sentence is wrapped.
#pragma once

#include <cstddef>

// A box with the warning icon and one OK button. Returns false when no box
// could be shown; the caller goes on as if the player had dismissed it.
bool showMessageBox(const char* caption, const char* text);

enum BoxAnswer {
    AnswerConfirm,  // the button named by the caller, or Return
    AnswerCancel,   // "Cancel", Escape, or the box closed
    AnswerNoBox,    // no box could be shown
};

// A box with two buttons, `confirmLabel` and "Cancel".
BoxAnswer askInMessageBox(const char* caption, const char* text, const char* confirmLabel);

// From now on messages go to stderr only: the editor is ending on a signal
// and must not wait for a click. Async-signal-safe.
void stopShowingMessageBoxes();

// Closes a box that is open now. A box runs in a process of its own (SDL
// forks one for it); left behind when a signal ends the editor, it would
// stay on screen with the editor's window, which it holds open. The one
// waiting for the box then goes on as if no box could be shown.
// Async-signal-safe.
void closeOpenMessageBoxes();

// The longest line a box shows whole, in bytes.
constexpr std::size_t BoxLineLimit = 80;

// Copies `text` into `boxText` with every line within BoxLineLimit: a long
// path is shortened to its start, "...", and its end; a long sentence is
// broken between words, so no word of the message is lost.
void shortenForBox(const char* text, char* boxText, std::size_t capacity);
