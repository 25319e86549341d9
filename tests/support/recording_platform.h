#pragma once

#include <string>
#include <vector>

// Every platform call the game events make, in order, as readable lines.
extern std::vector<std::string> platformCalls;
// When set, an error is shown as the Windows program's message box shows it:
// a timer event comes while it is open.
extern bool timerInErrorBox;

// The events layer as at start-up: a fresh game, the default light and
// screen, no calls recorded, and the scene's GL state set up anew (a GL
// context must be current).
void ResetEvents();
