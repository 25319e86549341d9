// quibo-replay: the whole game on an offscreen context, driven by a script of
// input events, printing the game state after every timer event.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/game.h"
#include "offscreen/offscreen.h"
#include "shell/events.h"
#include "tools/replay/replay_host.h"
#include "tools/replay/replay_options.h"
#include "tools/replay/replay_script.h"
#include "tools/replay/replay_trace.h"

namespace {

// The settings a dialog would give; no desktop here, so the close request
// restores the replay's own size.
void ApplyOptions(const ReplayOptions& options) {
    game.fullScreen = options.fullScreen;
    screenWidth = options.width;
    screenHeight = options.height;
}

// Feeds one command to the game events; 1 once the game has closed.
int Run(const ScriptCommand& command) {
    switch (command.event) {
        case ScriptEvent::KeyDown:
            KeyDown(command.value);
            break;
        case ScriptEvent::KeyUp:
            KeyUp(command.value);
            break;
        case ScriptEvent::Char:
            CharTyped(command.value);
            break;
        case ScriptEvent::Close:
            CloseGame();
            break;
        case ScriptEvent::Tick:
            for (int i = 0; i < command.value && !replayHost.quit; ++i) {
                ++replayHost.tick;
                TimerTick();
                PrintTrace(stdout, replayHost.tick);
            }
            break;
    }
    return replayHost.quit;
}

}  // namespace

int main(int argc, char** argv) {
    ReplayOptions options;
    if (!ParseReplayOptions(argc, argv, &options)) return 2;
    replayHost.options = &options;

    FILE* script = stdin;
    if (!options.scriptPath.empty()) {
        script = std::fopen(options.scriptPath.c_str(), "r");
        if (!script) {
            std::fprintf(stderr, "quibo-replay: cannot read script %s\n", options.scriptPath.c_str());
            return 2;
        }
    }
    // Frames go where the caller named them, not into the data directory.
    for (FrameSave& save : options.saves) {
        save.path = std::filesystem::absolute(save.path).string();
    }
    if (!options.dataDir.empty() && chdir(options.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "quibo-replay: cannot enter data directory %s\n", options.dataDir.c_str());
        return 2;
    }
    if (!CreateOffscreenContext(options.width, options.height)) {
        std::fprintf(stderr, "quibo-replay: no offscreen OpenGL context\n");
        return 1;
    }
    ApplyOptions(options);
    StartGame();

    ScriptReader reader;
    reader.stream = script;
    ScriptCommand command;
    int status;
    while ((status = NextCommand(&reader, &command)) > 0) {
        if (Run(command)) {
            std::printf("closed\n");
            return replayHost.exitCode;
        }
    }
    if (status < 0) return 2;
    if (replayHost.savesWritten < static_cast<int>(options.saves.size())) {
        std::fprintf(stderr, "quibo-replay: the script ended before every frame to save was drawn\n");
        return 1;
    }
    return 0;
}
