// How the Linux program says what went wrong: the failures that end it, on
// stderr and in a box, and on stderr alone the warnings it plays on with
// and the errors of a demo.
#include <SDL.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "shell/platform.h"
#include "shell/sdl/sdl_errors.h"
#include "shell/sdl/sdl_signals.h"
#include "shell/sdl/sdl_window.h"

int ReportStartFailure(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "quibo: %s\n", text);
    // SDL's box opens a display connection of its own, so it serves before
    // SDL's video is up or after it failed; without a display it shows nothing.
    if (!SignalCaught()) {
        ErrorBoxOpening(1);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quibo error", text, sdlShell.window);
        ErrorBoxOpening(0);
    }
    return SignalExitCode(1);
}

int ReportModelFailure(const StartReport& report) {
    char folder[1024];
    if (!getcwd(folder, sizeof folder)) std::snprintf(folder, sizeof folder, "%s", "the working directory");
    char text[sizeof report.failurePath + sizeof folder + sizeof report.failureReason + 64];
    StartFailureText(report, folder, text, sizeof text);
    return ReportStartFailure("%s", text);
}

void WarnAboutMissingParts(const StartReport& report) {
    for (int i = 0; i < report.warnings.count; ++i) std::fprintf(stderr, "quibo: %s\n", report.warnings.lines[i]);
}

namespace {

char lastError[1024] = "";

}  // namespace

void PlatformShowError(const char* text) {
    std::fprintf(stderr, "quibo: %s\n", text);
    std::snprintf(lastError, sizeof lastError, "%s", text);
}

const char* LastErrorShown() {
    return lastError;
}
