#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "demo/demo.h"

// Replay scripts and the one walk of scripts and demos under the demo player,
// the replay tool and the page's trace mode.
//
// A script holds a demo's events without its header and checkpoints, as
// white-space separated tokens; "#" comments out the rest of a line:
//   down 39 tick 12 up 39 char 27 ok close

struct ScriptReader {
    FILE* stream = nullptr;
    std::int64_t line = 1;
    std::string pending;  // a token read ahead after "tick"
    bool hasPending = false;
};

// 1 with the next command, 0 at the end of the script, -1 with "line N: what"
// in error for a bad token.
int ReadScriptCommand(ScriptReader* reader, DemoCommand* command, char error[kDemoErrorSize]);

// A walk hands out the events of a demo or a script one timer event at a
// time, and keeps the trace of the ticks run, so a demo's checkpoints can be
// held against the game.
struct CommandWalk {
    int demo = 0;    // a demo, else a plain script
    int verify = 0;  // a demo's checkpoints are held against the game
    DemoReader demoReader;
    ScriptReader scriptReader;
    DemoTrace trace;
    int ticksLeft = 0;  // of the run being walked
    int tickOwed = 0;   // a tick given out and not yet traced
    char line[kTraceLineSize];
};

// Starts a walk of stream: a demo, whose every line is checked before its
// first event and whose settings are given, or, when scripts is 1, a plain
// script too (one that does not start as a demo does). 1 on success, 0 with
// the reason in error.
int StartWalk(CommandWalk* walk, FILE* stream, int scripts, int verify, DemoSettings* settings,
              char error[kDemoErrorSize]);
// The next event, a tick being one timer event: 1 with it in command. 0 when
// nothing more comes, with exitCode 0 at the end, 1 for a checkpoint the game
// does not meet and 2 for a line that cannot be read, each with its reason in
// error.
int NextWalkCommand(CommandWalk* walk, DemoCommand* command, int* exitCode, char error[kDemoErrorSize]);
// After the game tick of a tick the walk gave: counts it, and leaves its
// trace line in line. Where nobody asks for the line (a demo that plays), the
// walk counts the tick itself as it goes on, before it holds anything
// against the game: one call a tick.
void WalkTicked(CommandWalk* walk, char line[kTraceLineSize]);
