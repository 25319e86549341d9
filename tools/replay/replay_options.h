#pragma once

#include <string>
#include <vector>

#include "shell/options.h"

// A frame to save: the picture drawn on timer event `tick`.
struct FrameSave {
    int tick;
    std::string path;
};

struct ReplayOptions {
    std::string dataDir;  // empty: stay in the working directory
    int width = 640;
    int height = 480;
    int fullScreen = 0;
    std::vector<FrameSave> saves;
    int verify = 0;          // compare a demo's checkpoints with the game
    // Where the product's own recorder writes the game played, as the
    // programs' --record does: a demo of the script's events.
    std::string recordPath;
    std::string scriptPath;  // empty: read the script from stdin; a demo's settings hold
    // A demo to time instead (timedemoPath, and timedemoLogPath where given),
    // with its settings, every checkpoint checked, no trace: the result line
    // on stdout (and onto the log's end). Read by the programs' own names.
    GameOptions timed;
};

// Fills options from the command line; 0 after printing a one-line error.
int ParseReplayOptions(int argc, char** argv, ReplayOptions* options);
