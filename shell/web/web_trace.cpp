// The page's trace mode (index.html?script=URL&trace=1): a replay script or
// a demo run as fast as the page can, each tick's trace line written into the
// page as the replay tool prints it, so the two can be compared byte for byte.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "game/game.h"
#include "shell/demo.h"
#include "shell/events.h"
#include "shell/platform.h"
#include "shell/web/web_shell.h"
#include "tools/replay/replay_script.h"

int traceRunning = 0;
int traceTick = 0;

namespace {

// Ticks per turn of the page's task loop, so the page stays alive while it runs.
constexpr int kTicksPerChunk = 50;

struct TraceRun {
    FILE* file = nullptr;
    int demo = 0;
    DemoReader demoReader;
    ScriptReader scriptReader;
    DemoTrace trace;
    DemoCommand pending{DemoEvent::Tick, 0};  // ticks of a run not yet played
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

// The next command, 1; 0 at the end; -1 after a bad line (said on the page).
int Next(DemoCommand* command) {
    if (!run.demo) {
        const int status = NextCommand(&run.scriptReader, command);
        if (status < 0) PlatformShowError("the script has a bad line (see the console)");
        return status;
    }
    for (;;) {
        DemoItem item;
        char error[kDemoErrorSize];
        if (!ReadDemoItem(&run.demoReader, &item, error)) {
            PlatformShowError(error);
            return -1;
        }
        if (item.kind == DemoItemKind::End) return 0;
        if (item.kind == DemoItemKind::Command) {
            *command = item.command;
            return 1;
        }
    }
}

void Chunk(void*) {
    int ticks = 0;
    while (ticks < kTicksPerChunk) {
        if (run.pending.value > 0) {
            --run.pending.value;
            ++ticks;
            ++traceTick;
            RunTimerTick();
            char line[kTraceLineSize];
            TraceTick(&run.trace, line);
            run.text += line;
            if (run.quit) break;
            continue;
        }
        DemoCommand command;
        const int status = Next(&command);
        if (status <= 0) {
            Finish(status < 0 ? 2 : 0);
            return;
        }
        if (command.event == DemoEvent::Tick) {
            run.pending = command;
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
    run.file = std::fopen(path, "rb");
    if (!run.file) {
        PlatformShowError("cannot read the script");
        return 2;
    }
    run.demo = LooksLikeDemo(run.file);
    if (run.demo) {
        char error[kDemoErrorSize];
        DemoSettings settings;
        if (!OpenDemo(run.file, &run.demoReader, &settings, error)) {
            PlatformShowError(error);
            return 2;
        }
        width = game.resolutions[settings.resIndex][0];
        height = game.resolutions[settings.resIndex][1];
        fullScreen = settings.fullScreen;
        game.bilinear = settings.bilinear;
    } else {
        run.scriptReader.stream = run.file;
    }
    game.fullScreen = fullScreen;
    screenWidth = width;
    screenHeight = height;
    char error[200];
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
