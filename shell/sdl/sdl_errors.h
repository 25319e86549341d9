#pragma once

#include "shell/start.h"

// How the Linux program says what went wrong (sdl_errors.cpp): on stderr,
// and where it cannot go on also in a box.

// Says why the program cannot go on: one line on stderr, "quibo: " and the
// formatted text, and where a display is up the same text in a message box
// captioned "Quibo error" (over the game window once there is one) until it
// is dismissed. Returns the exit code: 1, or 128 + a signal that ended the
// box (or came before it, which then is not shown).
int ReportStartFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Says which model file the game could not read, in which folder, and why.
// Returns the exit code, as ReportStartFailure does.
int ReportModelFailure(const StartReport& report);
// Once the game is loaded: one line on stderr for each thing the game plays
// without; the game plays on as ever.
void WarnAboutMissingParts(const StartReport& report);
// The last line PlatformShowError told (a demo's error, a recording that
// stopped), for the picture's notices; "" before any.
const char* LastErrorShown();
