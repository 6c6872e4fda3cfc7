// How the editor ends when it is told to from outside: by the window system,
// or by SIGTERM, SIGINT (Ctrl+C) or SIGHUP. A save the player asked for is
// written first; a save under way is finished, never left as a stray
// temporary file.
#pragma once

// Installs the signal handlers, and makes every ordinary exit write a save
// that is still waiting.
void prepareForEnding();

// Called by the fast blink timer: ends the editor, after serving a waiting
// save, once a signal asked for it.
void endIfSignalled();
