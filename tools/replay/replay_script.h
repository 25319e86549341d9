#pragma once

#include <cstdio>
#include <string>

// One input event of a script, or a run of timer events.
enum class ScriptEvent { KeyDown, KeyUp, Char, Tick, Close };

struct ScriptCommand {
    ScriptEvent event;
    int value;  // key or character code, or the number of timer events
};

// Reads white-space separated tokens; "#" comments out the rest of a line.
struct ScriptReader {
    FILE* stream = nullptr;
    int line = 1;
    std::string pending;  // a token read ahead after "tick"
    bool hasPending = false;
};

// 1 with the next command, 0 at the end of the script, -1 after printing a
// one-line error about a bad token.
int NextCommand(ScriptReader* reader, ScriptCommand* command);
