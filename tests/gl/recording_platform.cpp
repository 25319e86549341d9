/*
 * Each call here appends one line to the shared platformCalls list in place of acting, so a test
 * can check what was asked for and in what order. PlatformQuit returns like the others, and
 * nothing here empties the list, so a test clears it.
 */
#include "tests/gl/recording_platform.h"

#include "shell/platform.h"

std::vector<std::string> platformCalls;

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
void PlatformShowError(const char* text) { platformCalls.push_back(std::string("error ") + text); }
