// The command line: the option names every program reads, the Windows
// program's splitting of its command line, and the start the options ask for.
#include "shell/options.h"

#include <cstdio>
#include <cstring>

#include "shell/events.h"
#include "shell/platform.h"
#include "shell/player.h"
#include "shell/recorder.h"
#include "shell/timedemo.h"

namespace {

struct OptionName {
    const char* name;
    GameOption option;
};

// The options that take a file name. A new one needs its entry here and its field in
// GameOptionPath.
const OptionName kOptionNames[] = {
    {"--record", GameOption::Record},
    {"--playdemo", GameOption::PlayDemo},
    {"--timedemo", GameOption::Timedemo},
    {"--timedemo-log", GameOption::TimedemoLog},
};

}  // namespace

// Matches whole words only; *option is left unset when 0 is returned.
int FindGameOption(const char* arg, GameOption* option) {
    for (const OptionName& name : kOptionNames) {
        if (std::strcmp(arg, name.name) == 0) {
            *option = name.option;
            return 1;
        }
    }
    return 0;
}

// Gives the address of the field, so the parser can both see whether a path was already given and
// store the new one.
const char** GameOptionPath(GameOptions* options, GameOption option) {
    switch (option) {
        case GameOption::Record: return &options->recordPath;
        case GameOption::PlayDemo: return &options->playPath;
        case GameOption::Timedemo: return &options->timedemoPath;
        case GameOption::TimedemoLog: break;
    }
    return &options->timedemoLogPath;
}

// Stores pointers into argv without copying, so the words must outlive the options. The paths
// should be null on entry, since one already set counts as given twice.
int ParseGameOptions(int argc, const char* const* argv, GameOptions* options, char error[kDemoErrorSize]) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // This option only sets a flag and takes no file name from the next word.
        if (std::strcmp(arg, kReplaceOption) == 0) options->replace = true;
        GameOption option;
        // Words that are not in the table are passed over without an error.
        if (!FindGameOption(arg, &option)) continue;
        const char** path = GameOptionPath(options, option);
        // The next word is taken as the file name whatever it looks like: "--record --playdemo"
        // records to a file named "--playdemo".
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            std::snprintf(error, kDemoErrorSize, "%s needs a file name", arg);
            return 0;
        }
        if (*path) {
            std::snprintf(error, kDemoErrorSize, "%s is given twice", arg);
            return 0;
        }
        *path = argv[++i];
    }
    // The combinations are checked after the loop, so the order of the options on the command line
    // makes no difference.
    if (options->recordPath && options->playPath) {
        std::snprintf(error, kDemoErrorSize, "--record and --playdemo cannot be used together");
        return 0;
    }
    if (options->timedemoPath && (options->recordPath || options->playPath)) {
        std::snprintf(error, kDemoErrorSize, "--timedemo cannot be used with --record or --playdemo");
        return 0;
    }
    if (options->replace && !options->recordPath) {
        std::snprintf(error, kDemoErrorSize, "%s needs --record", kReplaceOption);
        return 0;
    }
    if (options->timedemoLogPath && !options->timedemoPath) {
        std::snprintf(error, kDemoErrorSize, "--timedemo-log needs --timedemo");
        return 0;
    }
    return 1;
}

int StartDemo(const GameOptions& options, const char* program) {
    // Nothing of an earlier start (a failed recording) carries over.
    ResetRecorder();
    ResetPlayer();
    ResetTimedemo();
    // A timed demo is played like any other; only the timing started below sets it apart.
    const char* play = options.playPath ? options.playPath : options.timedemoPath;
    if (play) {
        // A failure code goes straight back to the caller, before the results box is switched to
        // the demo's control and before any timing starts.
        if (const int failed = StartPlaying(play)) return failed;
        // The demo holds the box's dismissal; no box waits for a key.
        resultsByScript = 1;
        return !options.playPath && options.timedemoPath ? StartTimedemo(options.timedemoLogPath) : 0;
    }
    if (options.recordPath) return StartRecording(options.recordPath, program, options.replace);
    return 0;
}

void SplitCommandLine(const char* commandLine, std::vector<std::string>* words) {
    // Word 0 stands in for the program name, as ParseGameOptions starts at word 1. The assignment
    // also clears words from an earlier call.
    words->assign(1, "quibo");
    for (const char* p = commandLine; *p != '\0';) {
        if (*p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        std::string word;
        bool quoted = false;
        // Blanks inside quotes belong to the word, and a quote that is never closed runs to the
        // end of the line.
        for (; *p != '\0' && (quoted || (*p != ' ' && *p != '\t')); ++p) {
            if (*p == '"') {
                // Quotes are dropped wherever they stand: a"b c"d becomes the one word ab cd. A
                // bare "" gives an empty word, which the parser reports as a missing file name.
                // Backslashes are ordinary characters.
                quoted = !quoted;
            } else {
                word += *p;
            }
        }
        words->push_back(word);
    }
}

int StartDemoFromCommandLine(const char* commandLine, const char* program) {
    // Kept for the whole run: the options point into it.
    static std::vector<std::string> words;
    SplitCommandLine(commandLine, &words);
    std::vector<const char*> argv;
    // The pointers are taken once all the words are in place, because a growing vector may move
    // its strings. A second call replaces the words and so ends the life of earlier paths.
    for (const std::string& word : words) argv.push_back(word.c_str());
    GameOptions options;
    char error[kDemoErrorSize];
    if (!ParseGameOptions(static_cast<int>(argv.size()), argv.data(), &options, error)) {
        PlatformShowError(error);
        return 2;
    }
    return StartDemo(options, program);
}

// Gives the offset of the first argument: for "a b.exe" --record x, with its quotes, that is 10.
// Blanks inside the quotes do not end the name.
std::size_t SkipProgramName(const char* commandLine) {
    std::size_t at = 0;
    bool quoted = false;
    for (; commandLine[at] != '\0'; ++at) {
        if (commandLine[at] == '"') {
            quoted = !quoted;
        } else if (!quoted && (commandLine[at] == ' ' || commandLine[at] == '\t')) {
            break;
        }
    }
    while (commandLine[at] == ' ' || commandLine[at] == '\t') ++at;
    // With no arguments this is the offset of the closing null, so the rest of the line is an
    // empty string.
    return at;
}
