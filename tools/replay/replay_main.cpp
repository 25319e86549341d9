// quibo-replay: the whole game on an offscreen context, driven by a script of
// input events or a demo, printing the game state after every timer event.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "demo/demo.h"
#include "demo/script.h"
#include "files/files.h"
#include "game/game.h"
#include "offscreen/offscreen.h"
#include "render/render.h"
#include "shell/events.h"
#include "shell/options.h"
#include "shell/recorder.h"
#include "shell/start.h"
#include "shell/timedemo.h"
#include "tools/replay/replay_host.h"
#include "tools/replay/replay_options.h"
#include "vrml/vrml.h"

namespace {

// Every write of the trace is checked: a trace cut short must never pass for a whole one.
void Print(const char* text) {
    if (std::fputs(text, stdout) != EOF) return;
    std::fprintf(stderr, "quibo-replay: cannot write the trace: %s\n", std::strerror(errno));
    std::exit(1);
}

// The settings a dialog would give; no desktop here, so the close request
// restores the replay's own size.
void ApplyOptions(const ReplayOptions& options) {
    game.fullScreen = options.fullScreen;
    screenWidth = options.width;
    screenHeight = options.height;
}

// Feeds one event of the walk to the game events; 1 once the game has closed.
int Run(CommandWalk* walk, const DemoCommand& command) {
    if (command.event == DemoEvent::Tick) {
        ++replayHost.tick;
        RunTimerTick();
        RecordDemoTick();
        char line[kTraceLineSize];
        WalkTicked(walk, line);
        Print(line);
        return replayHost.quit;
    }
    const bool boxWasOpen = ScriptedResultsText() != nullptr;
    // Recorded as the programs record it: an ok only where a box takes it.
    if (command.event != DemoEvent::Ok || boxWasOpen) RecordDemoEvent(command.event, command.value);
    RunDemoCommand(command);
    // The box stays open, the game ticking, until the script's ok.
    if (!boxWasOpen && ScriptedResultsText()) std::fprintf(stderr, "Game results: %s\n", ScriptedResultsText());
    return replayHost.quit;
}

// A pipe cannot be read twice; its text goes to a file of its own first, up
// to the size of the largest model: a stream without end (a device, a
// pipe that is never closed) is refused there. Null after saying why.
FILE* Seekable(FILE* stream) {
    struct stat status;
    if (fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode)) return stream;
    FILE* copy = std::tmpfile();
    if (!copy) {
        std::fprintf(stderr, "quibo-replay: cannot keep the script from standard input: %s\n", std::strerror(errno));
        return nullptr;
    }
    char buffer[4096];
    size_t kept = 0;
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0; kept += got) {
        if (kept + got > kModelSizeLimit) {
            std::fprintf(stderr, "quibo-replay: the script from standard input is larger than %zu MB\n",
                         kModelSizeLimit >> 20);
            return nullptr;
        }
        if (std::fwrite(buffer, 1, got, copy) != got) {
            std::fprintf(stderr, "quibo-replay: cannot keep the script from standard input: %s\n",
                         std::strerror(errno));
            return nullptr;
        }
    }
    std::rewind(copy);
    return copy;
}

// The walk's events to its end or the close; the exit code, or -1 after the
// close. With verify, a checkpoint the game does not meet ends it with 1.
int RunWalk(CommandWalk* walk) {
    DemoCommand command;
    int exitCode = 0;
    char error[kDemoErrorSize];
    while (NextWalkCommand(walk, &command, &exitCode, error)) {
        if (Run(walk, command)) return -1;
    }
    if (exitCode != 0) std::fprintf(stderr, "quibo-replay: %s\n", error);
    return exitCode;
}

// Into the data directory, then the game on an offscreen context of the
// options' size, with their settings. 0, or the exit code after saying why not.
int StartOffscreenGame(const ReplayOptions& options) {
    if (!options.dataDir.empty() && chdir(options.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "quibo-replay: cannot enter data directory %s\n", options.dataDir.c_str());
        return 2;
    }
    if (!CreateOffscreenContext(options.width, options.height)) {
        std::fprintf(stderr, "quibo-replay: no offscreen OpenGL context\n");
        return 1;
    }
    ApplyOptions(options);
    resultsByScript = 1;
    StartReport report;
    if (!StartGame(&report)) {
        char text[kStartLineSize];
        StartFailureText(report, nullptr, text, sizeof text);
        std::fprintf(stderr, "quibo-replay: %s\n", text);
        return 1;
    }
    // A model cut short plays as far as it goes, one the reader could not
    // wholly use as far as it could; each is named once.
    for (const PropLoad& load : propLoads) {
        char note[512];
        VRMLCutNote(note, sizeof note, load.path, load.cut, load.objectCount);
        if (note[0] != '\0') std::fprintf(stderr, "quibo-replay: %s\n", note);
        VRMLUnreadNote(note, sizeof note, load.path, load.unread, load.objectCount);
        if (note[0] != '\0') std::fprintf(stderr, "quibo-replay: %s\n", note);
    }
    return 0;
}

// A timed demo: the demo plays through the events as in the programs, each
// tick at once after the frame before, until the game ends.
int RunTimedemo(ReplayOptions* options) {
    // Before the data directory: the names are the caller's.
    if (const int failed = StartDemo(options->timed, "quibo-replay")) return failed;
    options->width = game.resolutions[game.resIndex][0];
    options->height = game.resolutions[game.resIndex][1];
    options->fullScreen = game.fullScreen;
    if (const int failed = StartOffscreenGame(*options)) return failed;
    while (!replayHost.quit) TimerTick();
    return replayHost.exitCode;
}

// With --record, the product's own recorder writes the game played into the
// file, as the programs' --record does: made or refused before the game, its
// header of the game's settings once it has started. 0, or the exit code.
int StartRecordingAt(const ReplayOptions& options) {
    if (options.recordPath.empty()) return 0;
    int index = 0;
    while (index < kResolutionCount &&
           (game.resolutions[index][0] != options.width || game.resolutions[index][1] != options.height)) {
        ++index;
    }
    if (index == kResolutionCount) {
        std::fprintf(stderr, "quibo-replay: a demo is recorded at a window size the game offers, not %dx%d\n",
                     options.width, options.height);
        return 2;
    }
    game.resIndex = index;
    // The file is written as a game at its own pace writes it, the recorder's
    // clock being the ticks played: the same demo at every run.
    SetDemoClock([] { return replayHost.tick * kTimerFloorMs; });
    GameOptions demo;
    demo.recordPath = options.recordPath.c_str();
    return StartDemo(demo, "quibo-replay");
}

}  // namespace

int main(int argc, char** argv) {
    ReplayOptions options;
    if (!ParseReplayOptions(argc, argv, &options)) return 2;
    replayHost.options = &options;
    if (options.timed.timedemoPath) return RunTimedemo(&options);

    FILE* script = stdin;
    if (!options.scriptPath.empty()) {
        // As the programs open demos: a regular file only, never waited on,
        // and none that a program still records into.
        std::uint64_t size = 0;
        FileStatus opened;
        script = OpenDemoFile(options.scriptPath.c_str(), &size, &opened);
        if (!script) {
            std::fprintf(stderr, "quibo-replay: cannot read script %s: %s\n", options.scriptPath.c_str(),
                         FileStatusText(opened));
            return 2;
        }
    }
    script = Seekable(script);
    if (!script) return 2;
    // A demo's settings hold: its size and full screen. Only a demo can be
    // verified: anything else is refused as the programs refuse it.
    CommandWalk walk;
    char error[kDemoErrorSize];
    DemoSettings settings;
    if (!StartWalk(&walk, script, !options.verify, options.verify, &settings, error)) {
        std::fprintf(stderr, "quibo-replay: %s\n", error);
        return 2;
    }
    if (walk.demo) {
        options.width = game.resolutions[settings.resIndex][0];
        options.height = game.resolutions[settings.resIndex][1];
        options.fullScreen = settings.fullScreen;
        game.bilinear = settings.bilinear;
    }
    // Frames go where the caller named them, not into the data directory.
    for (FrameSave& save : options.saves) {
        save.path = std::filesystem::absolute(save.path).string();
    }
    // Before the data directory: the name is the caller's.
    if (const int failed = StartRecordingAt(options)) return failed;
    if (const int failed = StartOffscreenGame(options)) return failed;
    BeginDemoRecording();

    int status = RunWalk(&walk);
    FlushDemoRecording();
    if (status >= 0 && DemoRecordingFailed()) status = 1;
    if (status < 0) {
        Print("closed\n");
        status = replayHost.exitCode;
    } else if (status == 0 && replayHost.savesWritten < static_cast<int>(options.saves.size())) {
        std::fprintf(stderr, "quibo-replay: the script ended before every frame to save was drawn\n");
        status = 1;
    }
    // The last of the trace is written at the close.
    if (std::fclose(stdout) != 0) {
        std::fprintf(stderr, "quibo-replay: cannot write the trace: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}
