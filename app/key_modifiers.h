// How keys arrive: which of Shift, Ctrl and Alt are held with a key, and
// digits that stay digits with Ctrl held. GLUT's own report also counts Caps
// Lock as Shift and Num Lock as a further bit; lock keys must never change
// what a key does.
#pragma once

// GLUT_ACTIVE_SHIFT, GLUT_ACTIVE_CTRL and GLUT_ACTIVE_ALT, added together, for
// the key being handled.
int heldModifiers();

// X turns Ctrl+2 to Ctrl+8 into control characters (Ctrl+3 into Escape,
// Ctrl+8 into Delete); digits count whatever the modifiers, so the editor
// asks X to give it the digit itself. Once, with the first window open.
void keepDigitsUnderControl();
