// Which of Shift, Ctrl and Alt are held with a key. GLUT's own report also
// counts Caps Lock as Shift and Num Lock as a further bit; lock keys must
// never change what a key does.
#pragma once

// GLUT_ACTIVE_SHIFT, GLUT_ACTIVE_CTRL and GLUT_ACTIVE_ALT, added together, for
// the key being handled.
int heldModifiers();
