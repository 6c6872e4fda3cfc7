// Saving as the player sees it: the profile writes the file and says what
// came of it; here that is shown, and the question it asks is put to the
// player.
#pragma once

// Writes the save now, showing what the save had to tell (a failure, a
// missing backup, a game save kept) and asking before overwriting a file
// that changed on disk. True when the file was written.
bool saveNow();

// Writes the file when Ctrl+S asked for it: the tick does it (a window
// that is covered or off-screen gets no frames, but its timer runs), and
// so does every ordinary exit.
void serveSaveRequest();
