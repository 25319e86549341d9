// The page's side of the platform seams: the canvas and its WebGL context,
// every Platform service (the title, the results box, the messages, the
// display, the cursor, the timer and the end). The page's script (page.js)
// holds the elements; these calls hand it what the game says.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "render/render.h"
#include "shell/events.h"
#include "shell/platform.h"
#include "shell/start.h"
#include "shell/timedemo.h"
#include "shell/web/web_shell.h"

namespace {

int canvasWidth = 640;
int canvasHeight = 480;
char shownTitle[256] = "";
int resultsShown = 0;

}  // namespace

namespace {

// The canvas at width x height with its WebGL context current; 0 where the
// browser gives none (the context's error in *got).
int MakeContext(int width, int height, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE* got) {
    canvasWidth = width;
    canvasHeight = height;
    emscripten_set_canvas_element_size("#canvas", width, height);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // Opaque, 16 bits of depth or more, no multisampling: the pixels the
    // desktop draws, not blended into the page.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    *got = emscripten_webgl_create_context("#canvas", &attributes);
    if (*got <= 0) return 0;
    emscripten_webgl_make_context_current(*got);
    return 1;
}

}  // namespace

int CreateCanvasContext(int width, int height, int fullScreen, char* error, int errorSize) {
    EM_ASM({ QuiboPage.showCanvas($0); }, fullScreen);
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    if (!MakeContext(width, height, &context)) {
        std::snprintf(error, static_cast<size_t>(errorSize), "this browser gives the page no WebGL (error %d); another browser, or"
                      " hardware acceleration turned on in this one's settings, may help",
                      static_cast<int>(context));
        return 0;
    }
    return 1;
}

int CreateHiddenContext(int width, int height) {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    return MakeContext(width, height, &context);
}

void ScreenSize(int* width, int* height) {
    *width = EM_ASM_INT({ return screen.width; });
    *height = EM_ASM_INT({ return screen.height; });
}

void SyncResultsBox() {
    const char* text = ScriptedResultsText();
    if ((text != nullptr) == (resultsShown != 0)) return;
    resultsShown = text != nullptr;
    if (text) {
        EM_ASM({ QuiboPage.showResults(UTF8ToString($0), "Game results"); }, text);
    } else {
        EM_ASM({ QuiboPage.hideResults(); });
    }
}

void ShowStartFailure(const char* text) {
    EM_ASM({ QuiboPage.startFailed(UTF8ToString($0)); }, text);
}

int StartGameOrSay() {
    StartReport report;
    if (StartGame(&report)) {
        // What the game plays without, with the page's other messages.
        for (int i = 0; i < report.warnings.count; ++i) PlatformShowError(report.warnings.lines[i]);
        return 1;
    }
    char text[kStartLineSize];
    StartFailureText(report, nullptr, text, sizeof text);
    ShowStartFailure(text);
    return 0;
}

void HostDrawingAreaSize(int* width, int* height) {
    *width = canvasWidth;
    *height = canvasHeight;
}

// The browser shows the canvas when the task that drew it ends; the page
// counts the frame first, and saves the frames it was asked for (&save=).
// A timed frame is drawn whole first: WebGL's calls are only queued for the
// browser's GPU process until then.
void HostPresentFrame() {
    if (TimedemoRunning()) glFinish();
    EM_ASM({ QuiboPage.frameDrawn($0); }, traceRunning ? traceTick : playTicks);
}

void PlatformSetTitle(const char* text) {
    // The page is written only when the text changes: most ticks keep it.
    if (std::strcmp(text, shownTitle) == 0) return;
    std::snprintf(shownTitle, sizeof shownTitle, "%s", text);
    EM_ASM({ QuiboPage.setTitle(UTF8ToString($0)); }, text);
}

// The events layer leaves the box to SyncResultsBox here (its dismissal is an
// event of its own); this shows the same box.
void PlatformShowResults(const char* text, const char* caption) {
    EM_ASM({ QuiboPage.showResults(UTF8ToString($0), UTF8ToString($1)); }, text, caption);
}

void PlatformShowError(const char* text) {
    EM_ASM({ QuiboPage.showError(UTF8ToString($0)); }, text);
}

// The page cannot switch the display; it leaves full screen instead.
void PlatformSetDisplayMode(int, int, int) {
    EM_ASM({ QuiboPage.leaveFullScreen(); });
}

void PlatformShowCursor() {
    EM_ASM({ QuiboPage.showCursor(); });
}

// The page's clock is only as fine as the browser lets it be (a tenth of a
// millisecond or coarser where the page is not isolated from others).
std::int64_t PlatformClockNs() {
    return static_cast<std::int64_t>(emscripten_get_now() * 1e6);
}

int PlatformShowTimedemoResult(const char* line) {
    EM_ASM({ QuiboPage.showTimedemoResult(UTF8ToString($0)); }, line);
    return 1;
}

void PlatformStopTimer() {
    EndGameLoop();
}

void PlatformQuit(int exitCode) {
    if (traceRunning) {
        TraceQuit();
        return;
    }
    EndGameLoop();
    EM_ASM({ QuiboPage.gameEnded($0); }, exitCode);
}
