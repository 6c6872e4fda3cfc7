// Which editor operation a key reaches, and the moves of the section focus
// and of the weapon and item selections.
#pragma once

// GLUT's modifier bits, as glutGetModifiers reports them.
constexpr int ModifierShift = 1;
constexpr int ModifierCtrl = 2;
constexpr int ModifierAlt = 4;

// The GLUT callbacks: they read the modifier state and route the key.
void onKey(unsigned char key, int x, int y);
void onSpecialKey(int key, int x, int y);

// The routing itself, with the modifier state given.
void routeKey(unsigned char key, int modifiers);
void routeSpecialKey(int key);
