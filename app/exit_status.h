// The statuses the editor ends with, each named once; the manual's EXIT
// STATUS section tells the player which ends give which.
#pragma once

// Left as asked: the exit prompt, the close button, --help or --version.
constexpr int SuccessStatus = 0;
// There is nothing the editor can do here, and it has told the player why.
constexpr int FailureStatus = 1;
// The command line itself is wrong: a script can tell its own mistake apart.
constexpr int UsageStatus = 2;
// A sound file is missing or unreadable: exit(-1), as the shell reads it.
constexpr int SoundFileStatus = 255;
// Ended by `signal`: what a shell reports for a program the signal stopped.
constexpr int signalStatus(int signal) { return 128 + signal; }

// Not an exit status: a step of the start that returns a status returns this
// when the start goes on.
constexpr int StartGoesOn = -1;
