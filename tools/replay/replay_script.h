#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "shell/demo.h"

// A script's commands are a demo's: the events and runs of timer events.
using ScriptCommand = DemoCommand;

// Reads white-space separated tokens; "#" comments out the rest of a line.
struct ScriptReader {
    FILE* stream = nullptr;
    std::int64_t line = 1;
    std::string pending;  // a token read ahead after "tick"
    bool hasPending = false;
};

// 1 with the next command, 0 at the end of the script, -1 after printing a
// one-line error about a bad token.
int NextCommand(ScriptReader* reader, ScriptCommand* command);
