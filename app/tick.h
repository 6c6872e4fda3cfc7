// The editor's heartbeat: the two blink timers, and the one place where,
// every fast tick, what the keys asked for outside the records is served.
#pragma once

// Starts the fast (33 ms) and slow (500 ms) blink timers. Called once the
// window exists.
void startBlinkTimers();

// One fast tick's work besides the blink: opens the sound output once,
// shows what the cues have to tell, serves a requested save and a switch to
// or from full screen, keeps the title, and ends the editor when a signal
// asked for it.
void tick();

// Shows, one by one, what the cues left to be told.
void showSoundNotices();
