// The display callback: the whole screen, drawn from the records.
#pragma once

void drawFrame();

// Writes the file when Ctrl+S asked for it. The frame does it, and so do the
// fast blink timer, since a window that is covered or off-screen gets no
// frames, and every ordinary exit.
void serveSaveRequest();
