// The page's trace mode (index.html?script=URL&trace=1): a replay script or
// a demo run as fast as the page can, each tick's trace line written into the
// page as the replay tool prints it, so the two can be compared byte for byte.
// The same run checks a kept recording: its checkpoints held against the game,
// nothing drawn, nothing said, and the page told how far it holds.
#include <emscripten.h>

#include <cstdint>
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

// Ticks per turn of the page's task loop, so the page stays alive while it
// runs; a check draws nothing and takes more at a time.
constexpr int kTicksPerChunk = 50;
constexpr int kCheckTicksPerChunk = 1000;

struct TraceRun {
    FILE* file = nullptr;
    std::string path;  // named in every message (the page says the name it was given)
    CommandWalk walk;  // a demo's checkpoints are held against the game only in a check
    int check = 0;
    std::int64_t ticks = 0;
    int quit = 0;
    std::string text;  // trace lines not yet on the page
};

TraceRun run;

// A check tells the page where it stopped: 0 at the end, else 1 for a
// checkpoint the game does not meet or 2 for a line that cannot be read, at
// the reader's line, or 3 where the game could not check it at all.
void FinishCheck(int exitCode) {
    traceRunning = 0;
    EM_ASM({ QuiboPage.checkDone($0, $1, $2); }, exitCode, static_cast<double>(run.walk.demoReader.line),
           static_cast<double>(run.ticks));
}

void Finish(int exitCode) {
    if (run.check) {
        FinishCheck(exitCode);
        return;
    }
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
    if (run.check) return;
    if (run.walk.demo) {
        SayAbout(error);
        return;
    }
    std::fprintf(stderr, "quibo-replay: %s\n", error);
    SayAbout("the script has a bad line (see the console)");
}

void Chunk(void*) {
    int ticks = 0;
    while (ticks < (run.check ? kCheckTicksPerChunk : kTicksPerChunk)) {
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
            ++run.ticks;
            char line[kTraceLineSize];
            if (run.check) {
                RunTimerTick(0);
                WalkTicked(&run.walk, line);
                continue;
            }
            ++traceTick;
            RunTimerTick();
            WalkTicked(&run.walk, line);
            run.text += line;
        } else {
            RunDemoCommand(command);
            if (!run.check) SyncResultsBox();
        }
        if (run.quit) break;
    }
    if (run.quit) {
        Finish(0);
        return;
    }
    if (!run.check) EM_ASM({ QuiboPage.appendTrace(UTF8ToString($0)); }, run.text.c_str());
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

// Checks the demo at path against the game, its frames not drawn: the page
// hears how far it holds (QuiboPage.checkDone). 0 once it runs, else the
// code the page has heard already.
EMSCRIPTEN_KEEPALIVE int WebCheck(const char* path) {
    run = TraceRun{};
    run.check = 1;
    run.path = path;
    run.file = std::fopen(path, "rb");
    if (!run.file) {
        FinishCheck(3);
        return 3;
    }
    char error[kDemoErrorSize];
    DemoSettings settings;
    if (!StartWalk(&run.walk, run.file, 0, 1, &settings, error)) {
        FinishCheck(2);
        return 2;
    }
    game.bilinear = settings.bilinear;
    game.fullScreen = settings.fullScreen;
    screenWidth = game.resolutions[settings.resIndex][0];
    screenHeight = game.resolutions[settings.resIndex][1];
    if (!CreateHiddenContext(screenWidth, screenHeight)) {
        FinishCheck(3);
        return 3;
    }
    resultsByScript = 1;
    traceRunning = 1;
    if (!StartGameOrSay()) {
        FinishCheck(3);
        return 3;
    }
    emscripten_async_call(Chunk, nullptr, 0);
    return 0;
}

}  // extern "C"
