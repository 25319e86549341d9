#pragma once

#include <cstdint>

#include "tools/replay/replay_options.h"

// What the replay program's platform services see and record.
struct ReplayHost {
    const ReplayOptions* options = nullptr;
    std::int64_t tick = 0;  // timer events so far; the one being drawn
    int quit = 0;     // PlatformQuit was called
    int exitCode = 0;
    int savesWritten = 0;
};

extern ReplayHost replayHost;
