// The page's trace mode (index.html?script=URL&trace=1): a replay script or
// a demo run as fast as the page can, each tick's trace line written into the
// page as the replay tool prints it, so the two can be compared byte for byte.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "demo/demo.h"
#include "demo/script.h"
#include "game/game.h"
#include "shell/events.h"
#include "shell/platform.h"
#include "shell/web/web_shell.h"

int traceRunning = 0;
int traceTick = 0;

namespace {

// Ticks per turn of the page's task loop, so the page stays alive while it runs.
constexpr int kTicksPerChunk = 50;

struct TraceRun {
    FILE* file = nullptr;
    std::string path;  // named in every message (the page says the name it was given)
    CommandWalk walk;  // a demo's checkpoints are not held against the game
    int quit = 0;
    std::string text;  // trace lines not yet on the page
};

TraceRun run;

void Finish(int exitCode) {
    if (run.quit) run.text += "closed\n";
    traceRunning = 0;
    EM_ASM({ QuiboPage.traceDone(UTF8ToString($0), $1); }, run.text.c_str(), exitCode);
    run.text.clear();
}

// What is wrong with the script or demo, said on the page with its name.
void SayAbout(const char* text) {
    char line[kDemoErrorSize + 300];
    std::snprintf(line, sizeof line, "%s: %s", run.path.c_str(), text);
    PlatformShowError(line);
}

// A bad line is said on the page; a script's goes to the console as the
// replay tool would print it.
void SayBadLine(const char* error) {
    if (run.walk.demo) {
        SayAbout(error);
        return;
    }
    std::fprintf(stderr, "quibo-replay: %s\n", error);
    SayAbout("the script has a bad line (see the console)");
}

void Chunk(void*) {
    int ticks = 0;
    while (ticks < kTicksPerChunk) {
        DemoCommand command;
        int exitCode = 0;
        char error[kDemoErrorSize];
        if (!NextWalkCommand(&run.walk, &command, &exitCode, error)) {
            if (exitCode != 0) SayBadLine(error);
            Finish(exitCode);
            return;
        }
        if (command.event == DemoEvent::Tick) {
            ++ticks;
            ++traceTick;
            RunTimerTick();
            char line[kTraceLineSize];
            WalkTicked(&run.walk, line);
            run.text += line;
        } else {
            RunDemoCommand(command);
            SyncResultsBox();
        }
        if (run.quit) break;
    }
    if (run.quit) {
        Finish(0);
        return;
    }
    EM_ASM({ QuiboPage.appendTrace(UTF8ToString($0)); }, run.text.c_str());
    run.text.clear();
    emscripten_async_call(Chunk, nullptr, 0);
}

}  // namespace

// The close in a trace ends the run, not the page.
void TraceQuit() {
    run.quit = 1;
}

extern "C" {

// Runs the script or demo at path with the replay tool's defaults for a
// script: windowed, bilinear, at width x height (a demo's own settings hold).
// 0 once it runs; else the exit code after the page has been told why.
EMSCRIPTEN_KEEPALIVE int WebTrace(const char* path, int width, int height, int fullScreen) {
    run = TraceRun{};
    run.path = path;
    run.file = std::fopen(path, "rb");
    if (!run.file) {
        SayAbout("cannot read it");
        return 2;
    }
    char error[kDemoErrorSize];
    DemoSettings settings;
    if (!StartWalk(&run.walk, run.file, 1, 0, &settings, error)) {
        SayAbout(error);
        return 2;
    }
    if (run.walk.demo) {
        width = game.resolutions[settings.resIndex][0];
        height = game.resolutions[settings.resIndex][1];
        fullScreen = settings.fullScreen;
        game.bilinear = settings.bilinear;
    }
    game.fullScreen = fullScreen;
    screenWidth = width;
    screenHeight = height;
    if (!CreateCanvasContext(width, height, 0, error, sizeof error)) {
        ShowStartFailure(error);
        return 1;
    }
    resultsByScript = 1;
    traceRunning = 1;
    if (!StartGameOrSay()) return 1;
    emscripten_async_call(Chunk, nullptr, 0);
    return 0;
}

}  // extern "C"
