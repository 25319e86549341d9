#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "demo/demo.h"

// The command-line options every program reads alike, each naming a file,
// and the start they ask for. Other arguments are ignored, as the game has
// always ignored its command line.

enum class GameOption { Record, PlayDemo, Timedemo, TimedemoLog };

struct GameOptions {
    const char* recordPath = nullptr;
    const char* playPath = nullptr;
    const char* timedemoPath = nullptr;     // played as playPath, timed (shell/timedemo.h)
    const char* timedemoLogPath = nullptr;  // where the timed demo's result is added
    bool replace = false;                   // a read-only file or a link at recordPath may be replaced
};

// The one option that names no file: with --record, a read-only file or a
// link named is replaced too.
constexpr char kReplaceOption[] = "--replace";

// The option an argument names ("--record"...): 1 with it in option, else 0.
int FindGameOption(const char* arg, GameOption* option);
// Where options keeps the file an option names.
const char** GameOptionPath(GameOptions* options, GameOption option);
// argv[0] is the program. 1 on success, 0 with a one-line reason in error.
int ParseGameOptions(int argc, const char* const* argv, GameOptions* options, char error[kDemoErrorSize]);

// What start-up does with the options, before the setup dialog: the file to
// record into made and locked (shell/recorder.h), or the whole demo to play
// read and checked and its settings taken into the game (shell/player.h),
// timed where asked (shell/timedemo.h). 0 to go on; else the exit code (1 for
// a record file that cannot be made or is refused or a timedemo log that
// cannot be opened, 2 for a bad option or demo) after PlatformShowError has
// said why. `program` names the program in the header.
int StartDemo(const GameOptions& options, const char* program);

// The Windows entry's form. The words of the rest of a command line, split
// at blanks and tabs ("..." quotes a word with blanks), after "quibo" as the
// program's name.
void SplitCommandLine(const char* commandLine, std::vector<std::string>* words);
// StartDemo from the rest of a command line.
int StartDemoFromCommandLine(const char* commandLine, const char* program);
// Where the rest begins in a whole Windows command line: past the program's
// name, read as the C runtime of Windows reads it (quotes may enclose any part
// of it, blanks and tabs inside them included; it ends at the first blank or
// tab outside quotes), and past the blanks and tabs behind it.
std::size_t SkipProgramName(const char* commandLine);
