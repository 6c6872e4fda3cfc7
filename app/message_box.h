// The host's modal message window.
//
// Every message also goes to stderr, so that it is seen when no box can be
// shown (no display) and it stays in a terminal's scroll-back.
#pragma once

void showMessageBox(const char* caption, const char* text);
