// The GLUT window: creation, the reshape rule, the blink timers and the
// switch to and from the full-screen game mode.
#pragma once

constexpr int WindowWidth = 640;
constexpr int WindowHeight = 480;

// Opens the 640 x 480 window titled "Vellomar" and sets its clear colour.
void createMainWindow();

void applyViewport(int width, int height);
void startBlinkTimers();
// Selects the 640x480 full-screen mode Alt+Enter switches to.
void chooseGameMode();
void toggleFullScreen();
// "*Vellomar" while the editor holds confirmed edits the file does not,
// "Vellomar" once they are saved.
void updateWindowTitle();
void registerCallbacks();
