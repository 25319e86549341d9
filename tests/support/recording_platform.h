#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every platform call the game events make, in order, as readable lines.
extern std::vector<std::string> platformCalls;
// When set, an error is shown as the Windows program's message box shows it:
// a timer event comes while it is open.
extern bool timerInErrorBox;
// The platform's clock moves on by clockStepNs at every reading (1 ms unless
// a test sets it); the result of a timed demo is shown unless resultShows is
// cleared, when it counts as one that could not be written.
extern std::int64_t clockNs;
extern std::int64_t clockStepNs;
extern bool resultShows;

// The events layer as at start-up: a fresh game, the default light and
// screen, no calls recorded, and the scene's GL state set up anew (a GL
// context must be current).
void ResetEvents();
// Starts as the programs do from their arguments (the program's name put
// first): an argument error is shown on the platform and gives 2, else
// StartDemo's code.
int StartFromArguments(std::vector<const char*> args);
