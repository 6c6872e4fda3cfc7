// Which editor operation a key reaches, and the moves of the section focus
// and of the weapon and item selections.
#pragma once

// The GLUT callbacks: they read the modifiers held and route the key.
void onKey(unsigned char key, int x, int y);
void onSpecialKey(int key, int x, int y);

// The routing itself, with the modifiers given as GLUT_ACTIVE_* bits.
void routeKey(unsigned char key, int modifiers);
void routeSpecialKey(int key);
