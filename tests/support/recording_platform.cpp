/*
 * Stands in for the platform layer: most calls are appended to platformCalls as text instead of
 * acting, while the clock and the demo result follow variables that a test can set. ResetEvents
 * restores those variables along with the game and GL state, so it belongs before the actions
 * whose calls a test checks.
 */
#include "tests/support/recording_platform.h"

#include "game/game.h"
#include "gl/gl.h"
#include "render/render.h"
#include "shell/events.h"
#include "shell/input.h"
#include "shell/options.h"
#include "shell/platform.h"

std::vector<std::string> platformCalls;
bool timerInErrorBox = false;
std::int64_t clockNs = 0;
std::int64_t clockStepNs = 0;
bool resultShows = true;

void ResetEvents() {
    game = GameState{};
    PlaceRobots();
    for (int i = 0; i < 3; ++i) diffuseLevel[i] = 0.4f;
    diffuseLevel[3] = 1.0f;
    ResetEventState();
    ResetPads();
    platformCalls.clear();
    timerInErrorBox = false;
    clockNs = 0;
    clockStepNs = 1000000;
    resultShows = true;
    // Removes display lists 1 to 3 before InitGL runs again; GL ignores names that hold no list.
    glDeleteLists(1, 3);
    InitGL();
}

int StartFromArguments(std::vector<const char*> args) {
    args.insert(args.begin(), "quibo");
    GameOptions options;
    char error[kDemoErrorSize];
    if (!ParseGameOptions(static_cast<int>(args.size()), args.data(), &options, error)) {
        PlatformShowError(error);
        return 2;
    }
    return StartDemo(options, "quibo (test)");
}

void PlatformSetTitle(const char* text) { platformCalls.push_back(std::string("title ") + text); }

void PlatformShowResults(const char* text, const char* caption) {
    platformCalls.push_back(std::string("results ") + caption + ": " + text);
}

void PlatformSetDisplayMode(int width, int height, int bitsPerPixel) {
    platformCalls.push_back("display " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                            std::to_string(bitsPerPixel));
}

void PlatformShowCursor() { platformCalls.push_back("show cursor"); }
void PlatformStopTimer() { platformCalls.push_back("stop timer"); }
void PlatformQuit(int exitCode) { platformCalls.push_back("quit " + std::to_string(exitCode)); }
void PlatformShowError(const char* text) {
    platformCalls.push_back(std::string("error ") + text);
    // The error is recorded first, so whatever the tick records comes after it.
    if (timerInErrorBox) TimerTick();
}

std::int64_t PlatformClockNs() {
    // Advances before returning, so the first reading after ResetEvents is 1000000, not 0.
    clockNs += clockStepNs;
    return clockNs;
}

int PlatformShowTimedemoResult(const char* line) {
    platformCalls.push_back(std::string("timedemo ") + line);
    return resultShows;
}
