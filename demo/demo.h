#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Demos: the events a game received, in order, in the replay script's words,
// with a header of the settings and checkpoints of the trace. This library
// knows the format (the tokens, the trace, the strict reader, the script
// reader and the walk of both); it needs the game's state and nothing else,
// so the recorder and the player above it, the replay tool, the page and the
// fuzz target all read and check a demo the same way.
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

// The event tokens of demos and scripts, one table for the readers and the
// recorder: the word, and whether a key or character code follows it.
struct DemoToken {
    const char* word;
    DemoEvent event;
    int takesCode;
};
const DemoToken& DemoTokenOf(DemoEvent event);
// The token word names, or null with "line N: unknown token 'word'" in error.
const DemoToken* FindDemoToken(const char* word, std::int64_t line, char error[kDemoErrorSize]);
// The fault of a run of no ticks, in demos and scripts alike.
constexpr char kTickCountFault[] = "'tick' takes one count of at least 1";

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
