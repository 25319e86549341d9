#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Demos: the events a game received, in order, in the replay script's words,
// with a header of the settings and checkpoints of the trace. Platform-free,
// so every program records, plays and checks them the same way.
//
//   # quibo demo version 1
//   # program quibo (Linux)
//   # size 640x480
//   # filter bilinear        (or nearest)
//   # fullscreen 0           (or 1)
//   down 39
//   tick 12
//   ...
//   # checkpoint TICK SCOREPLAYER SCOREROBOTS HASH
//
// One event a line. A checkpoint follows every 100th tick, and comes before
// the event that ends the game; HASH is 16 hex digits of the 64-bit hash of
// every trace line up to that tick.

constexpr int kDemoVersion = 1;
constexpr int kDemoCheckpointTicks = 100;

// One input event, or a run of timer events. Ok dismisses the results box.
enum class DemoEvent { KeyDown, KeyUp, Char, Tick, Close, Ok };

struct DemoCommand {
    DemoEvent event;
    int value;  // key or character code, or the number of timer events
};

// The trace: the line of the game's state after each timer event, and the
// hash of all lines so far (FNV-1a over their bytes, newlines included).
constexpr std::uint64_t kTraceHashStart = 14695981039346656037ull;

// Counters of ticks and lines are 64-bit: a file can make them as large as it is long.
struct DemoTrace {
    std::int64_t tick = 0;
    std::uint64_t hash = kTraceHashStart;
};

constexpr int kTraceLineSize = 512;

// The line after timer event `tick`, with its newline; floats with %.9g,
// which gives every float back exactly. Returns its length.
int FormatTrace(char* out, int size, std::int64_t tick);
std::uint64_t TraceHash(std::uint64_t hash, const char* text, int length);
// Counts one more timer event and hashes its line, which is left in line.
void TraceTick(DemoTrace* trace, char line[kTraceLineSize]);

struct DemoSettings {
    int resIndex = 2;
    int bilinear = 1;
    int fullScreen = 0;
};

struct DemoCheckpoint {
    std::int64_t tick;
    int scorePlayer;
    int scoreRobots;
    std::uint64_t hash;
};

// 1 when the game and the trace stand as the checkpoint says.
int CheckpointMatches(const DemoCheckpoint& checkpoint, const DemoTrace& trace, int scorePlayer, int scoreRobots);

enum class DemoItemKind { Command, Checkpoint, End };

struct DemoItem {
    DemoItemKind kind;
    DemoCommand command;
    DemoCheckpoint checkpoint;
};

// Reads a demo line by line. Every line is checked; a bad one gives
// "line N: what" in the error text.
struct DemoReader {
    FILE* stream = nullptr;
    std::int64_t line = 0;   // the last line read
    std::int64_t ticks = 0;  // timer events in the lines read so far
    std::int64_t checkpointDue = kDemoCheckpointTicks;
    int seen = 0;      // the header lines read, one bit each
    int inHeader = 1;  // no event or checkpoint read yet
};

constexpr int kDemoErrorSize = 200;

// 1 when the first line says the stream is a demo; the stream is then back at its start.
int LooksLikeDemo(FILE* stream);
// 1 when the stream's whole header, up to its first event or checkpoint,
// reads as the player reads it; the stream is left anywhere.
int HasDemoHeader(FILE* stream);
// The version line and the settings. 1 on success, 0 with the reason in error.
int ReadDemoHeader(DemoReader* reader, DemoSettings* settings, char error[kDemoErrorSize]);
// The next event or checkpoint; End at the end of the file. 1, or 0 with the reason.
int ReadDemoItem(DemoReader* reader, DemoItem* item, char error[kDemoErrorSize]);
// Checks every line of a seekable stream, then leaves the reader on it at the
// first event, with the settings read. 1 on success, 0 with the reason.
int OpenDemo(FILE* stream, DemoReader* reader, DemoSettings* settings, char error[kDemoErrorSize]);

// Command-line options of the two programs. Other arguments are ignored, as
// the game has always ignored its command line.
struct GameOptions {
    const char* recordPath = nullptr;
    const char* playPath = nullptr;
    const char* timedemoPath = nullptr;     // played as playPath, timed (shell/timedemo.h)
    const char* timedemoLogPath = nullptr;  // where the timed demo's result is added
    bool replace = false;                   // a read-only file or a link at recordPath may be replaced
};

// argv[0] is the program. 1 on success, 0 with a one-line reason in error.
int ParseGameOptions(int argc, const char* const* argv, GameOptions* options, char error[kDemoErrorSize]);

// What start-up does with the options, before the setup dialog: creates and
// locks the file to record into, new, beside the one named (PATH.recording,
// or where that is taken PATH.2.recording and on, which is said), which
// it replaces once the recording holds its first checkpoint (a missing or
// empty file or a demo may be replaced, any other file is left alone, and so
// is a read-only one or a link unless replace is set), or reads and checks the whole demo to
// play (or time) and takes its settings into the game. 0 to go on; else the exit code (1 for a record file that
// cannot be made or is refused, 2 for a bad option or demo) after
// PlatformShowError has said why. `program` names the program in the header.
int StartDemo(const GameOptions& options, const char* program);
// The same from the rest of a command line split at blanks ("..." quotes a
// word with blanks), the Windows entry's form.
int StartDemoFromCommandLine(const char* commandLine, const char* program);
// Where the rest begins in a whole Windows command line: past the program's
// name, read as the C runtime of Windows reads it (quotes may enclose any part
// of it, blanks and tabs inside them included; it ends at the first blank or
// tab outside quotes), and past the blanks and tabs behind it.
std::size_t SkipProgramName(const char* commandLine);
// After the setup dialog: the header with the chosen settings.
void BeginDemoRecording();
// 1 while a demo plays: no setup dialog, and the keyboard is not the game's.
int DemoPlaying();
// 1 once the played demo has given its last event or reached its end, with
// every checkpoint met.
int DemoPlayedToEnd();
// 1 when the results box's dismissal comes as an event of its own (the `ok`
// of a demo or script) instead of from a box on the screen, which is then not
// shown; the game ticks on with the box open until the `ok`. A demo that
// plays sets it, as does the replay program.
extern int resultsByScript;

// The events layer's side: the events hand what they receive to the
// recorder, and while a demo plays they take its events from the player and
// run them. Nothing here calls the events.
int DemoRecording();
// 1 once a write to the recording failed: the game then ends with exit code 1.
int DemoRecordingFailed();
// Writes one received event; an event that ends the game is preceded by the
// last checkpoint and followed by the file's close. A failed write stops the
// recording with the file cut back to its last whole checkpoint, or, before
// the first, with the named file left as it was.
void RecordDemoEvent(DemoEvent event, int value);
// After each live timer event.
void RecordDemoTick();
// Writes out at once all the recorder holds: nothing may come for a long
// while (a pause), and a crash meanwhile must not take the last ticks with it.
void FlushDemoRecording();
// The recorder writes out what it holds at least every half second by this
// clock, in milliseconds: a steady clock unless a test sets its own (nullptr
// gives the steady one back).
using DemoClock = std::int64_t (*)();
void SetDemoClock(DemoClock clock);
// The played demo's next event, a tick being one timer event, with the
// checkpoints checked on the way: 1 with it in command. 0 when nothing more
// plays: exitCode is then what the game ends with now (0 at the demo's end,
// 1 for a checkpoint the game does not meet and 2 for a line that cannot be
// read, each said first), or -1 when the demo had already ended.
int NextDemoCommand(DemoCommand* command, int* exitCode);
// After the game tick of each tick the player gave, for its checkpoints.
void PlayedDemoTick();
