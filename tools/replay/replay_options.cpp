/*
 * Turns the command line into a ReplayOptions in one left-to-right pass, which ends at the first
 * argument it cannot use with a message and the usage text on stderr. Options that take a value
 * consume the next argument, and what is not an option becomes the script path. Rules between
 * options wait until the pass is over, so their order does not matter.
 */
#include "tools/replay/replay_options.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: quibo-replay [--data DIR] [--size WxH] [--fullscreen] [--save TICK:FILE.png]... [--verify] [--record DEMO] [SCRIPT | DEMO]\n"
    "       quibo-replay [--data DIR] --timedemo DEMO [--timedemo-log FILE]";

// Parses a decimal number from text up to end into *value, within 1..max.
int ParsePositive(const char* text, const char* end, long max, int* value) {
    // strtol would skip white space and take a sign, so the first character must be a digit; an
    // empty range, as before the x in "x480", is refused too.
    if (text == end || *text < '0' || *text > '9') return 0;
    errno = 0;
    char* stop = nullptr;
    long parsed = std::strtol(text, &stop, 10);
    // The number must fill the range: "640" in "640x480" stops at the x, "64a" stops early and
    // fails.
    if (errno != 0 || stop != end || parsed < 1 || parsed > max) return 0;
    *value = static_cast<int>(parsed);
    return 1;
}

// Returns 0 so that the parser can return the call itself.
int Fail(const char* what, const char* arg) {
    std::fprintf(stderr, "quibo-replay: %s '%s'\n%s\n", what, arg, kUsage);
    return 0;
}

}  // namespace

int ParseReplayOptions(int argc, char** argv, ReplayOptions* options) {
    // What a timed demo cannot take: its demo's settings and nothing else hold.
    const char* notTimed = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // An option missing its value matches no branch of its own and ends as a bad option.
        const bool hasValue = i + 1 < argc;
        GameOption named;
        const bool known = FindGameOption(arg, &named);
        const bool timing = known && (named == GameOption::Timedemo || named == GameOption::TimedemoLog);
        if (std::strcmp(arg, "--data") == 0 && hasValue) {
            options->dataDir = argv[++i];
        } else if (timing && hasValue && argv[i + 1][0] != '\0') {
            *GameOptionPath(&options->timed, named) = argv[++i];
        } else if (std::strcmp(arg, "--size") == 0 && hasValue) {
            notTimed = arg;
            const char* value = argv[++i];
            const char* x = std::strchr(value, 'x');
            // Larger than any window the game offers, small enough for one frame buffer.
            if (!x || !ParsePositive(value, x, 8192, &options->width) ||
                !ParsePositive(x + 1, x + std::strlen(x), 8192, &options->height)) {
                return Fail("bad size", value);
            }
        } else if (std::strcmp(arg, "--fullscreen") == 0) {
            notTimed = arg;
            options->fullScreen = 1;
        } else if (std::strcmp(arg, "--verify") == 0) {
            notTimed = arg;
            options->verify = 1;
        } else if (known && named == GameOption::Record && hasValue && argv[i + 1][0] != '\0') {
            notTimed = arg;
            options->recordPath = argv[++i];
        } else if (std::strcmp(arg, "--save") == 0 && hasValue) {
            notTimed = arg;
            const char* value = argv[++i];
            // The first colon splits, so the path may hold more: "12:a:b.png" saves tick 12 to
            // "a:b.png".
            const char* colon = std::strchr(value, ':');
            FrameSave save;
            if (!colon || colon[1] == '\0' || !ParsePositive(value, colon, INT_MAX, &save.tick)) {
                return Fail("bad frame to save", value);
            }
            save.path = colon + 1;
            options->saves.push_back(save);
        } else if (arg[0] == '-' && arg[1] != '\0') {
            // A lone "-" does not come here; it is taken as a script path.
            return Fail("bad option", arg);
        } else if (options->scriptPath.empty()) {
            notTimed = arg;
            options->scriptPath = arg;
        } else {
            return Fail("more than one script", arg);
        }
    }
    // notTimed holds the last conflicting argument: with "--size 800x600 --verify" the message
    // names --verify.
    if (options->timed.timedemoPath && notTimed) return Fail("--timedemo plays its demo alone, not with", notTimed);
    if (!options->timed.timedemoPath && options->timed.timedemoLogPath) {
        std::fprintf(stderr, "quibo-replay: --timedemo-log needs --timedemo\n%s\n", kUsage);
        return 0;
    }
    return 1;
}
