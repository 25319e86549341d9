// Demos in the real programs: the options, the recorder and the player. The
// shells only pass their command line in; the events layer hands every event
// to the recorder and takes the events of a demo that plays from the player,
// so both programs do the same. Neither calls back into the events.
#include "shell/demo.h"

#include <cerrno>
#include <cstdarg>
#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "shell/keys.h"
#include "shell/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// Written at least this often, so a crash or a kill loses no more than a second.
constexpr auto kFlushPeriod = std::chrono::milliseconds(500);

struct Recorder {
    FILE* file = nullptr;
    std::string path;
    std::string program;
    std::string text;   // lines not yet written
    int runTicks = 0;   // timer events since the last line
    DemoTrace trace;
    Clock::time_point lastFlush;
};

struct Player {
    FILE* file = nullptr;
    std::string path;
    DemoReader reader;
    DemoTrace trace;
    int ticksLeft = 0;  // of the run being played
    int ended = 0;
};

Recorder recorder;
Player player;

void Say(const char* format, ...) {
    char text[2 * kDemoErrorSize];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PlatformShowError(text);
}

// Recording.

void StopRecording() {
    if (recorder.file) std::fclose(recorder.file);
    recorder.file = nullptr;
}

// Writes out what is waiting; a failed write stops the recording, with a word why.
void Flush() {
    if (!recorder.file) return;
    const size_t size = recorder.text.size();
    if (std::fwrite(recorder.text.data(), 1, size, recorder.file) != size || std::fflush(recorder.file) != 0) {
        const int error = errno;
        StopRecording();
        Say("cannot write demo file %s: %s; recording stopped", recorder.path.c_str(), std::strerror(error));
    }
    recorder.text.clear();
    recorder.lastFlush = Clock::now();
}

void Line(const char* format, ...) {
    char text[kTraceLineSize];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    recorder.text += text;
    recorder.text += '\n';
}

void WriteTicks() {
    if (recorder.runTicks == 1) Line("tick");
    if (recorder.runTicks > 1) Line("tick %d", recorder.runTicks);
    recorder.runTicks = 0;
}

void WriteCheckpoint() {
    WriteTicks();
    Line("# checkpoint %d %d %d %016" PRIx64, recorder.trace.tick, game.scorePlayer, game.scoreRobots,
         recorder.trace.hash);
}

void FlushWhenDue() {
    if (Clock::now() - recorder.lastFlush < kFlushPeriod) return;
    WriteTicks();
    Flush();
}

// A process that ends without closing the game keeps what it played.
void FlushAtExit() {
    if (!recorder.file) return;
    WriteTicks();
    Flush();
    StopRecording();
}

const char* EventWord(DemoEvent event) {
    switch (event) {
        case DemoEvent::KeyDown: return "down";
        case DemoEvent::KeyUp: return "up";
        case DemoEvent::Char: return "char";
        case DemoEvent::Tick: return "tick";
        case DemoEvent::Close: return "close";
        case DemoEvent::Ok: return "ok";
    }
    return "";
}

// Playing.

// Nothing more is played from here on, and the file is closed. Done before
// anything is said: the message box of one platform keeps the timer going,
// and nothing may play behind it.
void EndPlaying() {
    player.ended = 1;
    if (player.file) std::fclose(player.file);
    player.file = nullptr;
}

int StartPlaying(const char* path) {
    player = Player{};
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        Say("cannot read demo file %s: %s", path, std::strerror(errno));
        return 2;
    }
    // The whole demo is checked before the game starts, so a bad line never
    // shows in the middle of play.
    char error[kDemoErrorSize];
    DemoSettings settings;
    if (!OpenDemo(file, &player.reader, &settings, error)) {
        std::fclose(file);
        Say("%s: %s", path, error);
        return 2;
    }
    player.file = file;
    player.path = path;
    game.resIndex = settings.resIndex;
    game.bilinear = settings.bilinear;
    game.fullScreen = settings.fullScreen;
    // The demo holds the box's dismissal; no box waits for a key.
    resultsByScript = 1;
    return 0;
}

int StartRecording(const char* path, const char* program) {
    recorder = Recorder{};
    recorder.file = std::fopen(path, "wb");
    if (!recorder.file) {
        Say("cannot create demo file %s: %s", path, std::strerror(errno));
        return 1;
    }
    recorder.path = path;
    recorder.program = program;
    static const int flushesAtExit = std::atexit(FlushAtExit);
    (void)flushesAtExit;
    return 0;
}

}  // namespace

int resultsByScript = 0;

int ParseGameOptions(int argc, const char* const* argv, GameOptions* options, char error[kDemoErrorSize]) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool record = std::strcmp(arg, "--record") == 0;
        if (!record && std::strcmp(arg, "--playdemo") != 0) continue;
        const char*& path = record ? options->recordPath : options->playPath;
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            std::snprintf(error, kDemoErrorSize, "%s needs a file name", arg);
            return 0;
        }
        if (path) {
            std::snprintf(error, kDemoErrorSize, "%s is given twice", arg);
            return 0;
        }
        path = argv[++i];
    }
    if (options->recordPath && options->playPath) {
        std::snprintf(error, kDemoErrorSize, "--record and --playdemo cannot be used together");
        return 0;
    }
    return 1;
}

int StartDemo(const GameOptions& options, const char* program) {
    if (options.playPath) return StartPlaying(options.playPath);
    if (options.recordPath) return StartRecording(options.recordPath, program);
    return 0;
}

int StartDemoFromCommandLine(const char* commandLine, const char* program) {
    // Kept for the whole run: the options point into it.
    static std::vector<std::string> words;
    words.assign(1, "quibo");
    for (const char* p = commandLine; *p != '\0';) {
        if (*p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        std::string word;
        bool quoted = false;
        for (; *p != '\0' && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '"') {
                quoted = !quoted;
            } else {
                word += *p;
            }
        }
        words.push_back(word);
    }
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    GameOptions options;
    char error[kDemoErrorSize];
    if (!ParseGameOptions(static_cast<int>(argv.size()), argv.data(), &options, error)) {
        PlatformShowError(error);
        return 2;
    }
    return StartDemo(options, program);
}

void BeginDemoRecording() {
    if (!recorder.file) return;
    Line("# quibo demo version %d", kDemoVersion);
    Line("# program %s", recorder.program.c_str());
    const int* size = game.resolutions[game.resIndex];
    Line("# size %dx%d", size[0], size[1]);
    Line("# filter %s", game.bilinear ? "bilinear" : "nearest");
    Line("# fullscreen %d", game.fullScreen ? 1 : 0);
    Flush();
}

int DemoPlaying() {
    return player.file != nullptr || player.ended;
}

int DemoRecording() {
    return recorder.file != nullptr;
}

void RecordDemoEvent(DemoEvent event, int value) {
    if (!recorder.file) return;
    const bool ends = event == DemoEvent::Close || (event == DemoEvent::Char && value == kCharEscape);
    if (ends) {
        WriteCheckpoint();
    } else {
        WriteTicks();
    }
    if (event == DemoEvent::KeyDown || event == DemoEvent::KeyUp || event == DemoEvent::Char) {
        Line("%s %d", EventWord(event), value);
    } else {
        Line("%s", EventWord(event));
    }
    if (ends) {
        Flush();
        StopRecording();
        return;
    }
    FlushWhenDue();
}

void RecordDemoTick() {
    if (!recorder.file) return;
    char line[kTraceLineSize];
    TraceTick(&recorder.trace, line);
    ++recorder.runTicks;
    if (recorder.trace.tick % kDemoCheckpointTicks == 0) WriteCheckpoint();
    FlushWhenDue();
}

int NextDemoCommand(DemoCommand* command, int* exitCode) {
    *exitCode = -1;
    char error[kDemoErrorSize];
    while (!player.ended) {
        if (player.ticksLeft > 0) {
            --player.ticksLeft;
            *command = DemoCommand{DemoEvent::Tick, 1};
            return 1;
        }
        DemoItem item;
        if (!ReadDemoItem(&player.reader, &item, error)) {
            // Checked at the start; only a file changed since gets here.
            EndPlaying();
            Say("%s: %s", player.path.c_str(), error);
            *exitCode = 2;
            return 0;
        }
        if (item.kind == DemoItemKind::End) {
            EndPlaying();
            *exitCode = 0;
            return 0;
        }
        if (item.kind == DemoItemKind::Checkpoint) {
            if (!CheckpointMatches(item.checkpoint, player.trace, game.scorePlayer, game.scoreRobots)) {
                EndPlaying();
                Say("%s: line %d: the game differs from the checkpoint at tick %d", player.path.c_str(),
                    player.reader.line, item.checkpoint.tick);
                *exitCode = 1;
                return 0;
            }
        } else if (item.command.event == DemoEvent::Tick) {
            player.ticksLeft = item.command.value;
        } else {
            // The event that ends the game is the last one played.
            const DemoEvent event = item.command.event;
            if (event == DemoEvent::Close || (event == DemoEvent::Char && item.command.value == kCharEscape)) {
                EndPlaying();
            }
            *command = item.command;
            return 1;
        }
    }
    return 0;
}

void PlayedDemoTick() {
    char line[kTraceLineSize];
    TraceTick(&player.trace, line);
}
