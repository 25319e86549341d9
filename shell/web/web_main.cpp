// The web page's start and loop: the page's form (or a demo) gives the
// settings, then the same start-up steps as the other programs, then the
// game's loop. Keys come from the window's DOM key events.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "game/game.h"
#include "shell/demo.h"
#include "shell/events.h"
#include "shell/platform.h"
#include "shell/timedemo.h"
#include "shell/web/web_shell.h"

namespace {

int running = 0;

void Beat() {
    TimerTick();
    SyncResultsBox();
}

// The results box's OK: recorded like the other programs' box.
void DismissResults() {
    if (!ScriptedResultsText() || DemoPlaying()) return;
    RecordDemoEvent(DemoEvent::Ok, 0);
    RunDemoCommand(DemoCommand{DemoEvent::Ok, 0});
    SyncResultsBox();
}

// Returns 1 for a key the game takes, so the browser does nothing else with
// it: no scrolling by the arrows, no zoom by Ctrl and "-", and Space and Esc
// give no keypress after.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    if (!running) return 0;
    const int pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // While the box is open the keyboard is the box's.
    if (ScriptedResultsText()) {
        if (pressed && event->keyCode == 13) DismissResults();
        return event->keyCode == 13;
    }
    const int taken = DeliverKey(TranslateWebKey(
        WebKeyEvent{static_cast<int>(event->keyCode), pressed, event->ctrlKey, event->shiftKey, event->altKey}));
    SyncResultsBox();
    return taken;
}

}  // namespace

void StartGameLoop() {
    running = 1;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, OnKey);
    if (!TimedemoRunning()) {
        emscripten_set_main_loop(Beat, kTicksPerSecond, 0);
        return;
    }
    // A timed demo: one tick a task, the next as soon as the page's task
    // queue allows, not at the screen's refresh nor at a timer's clamp.
    emscripten_set_main_loop(Beat, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void EndGameLoop() {
    running = 0;
    emscripten_cancel_main_loop();
}

extern "C" {

// The page's start: the form's settings, and the demo to record into or to
// play (empty for none), timed where `timed` is set. 0 once the game runs;
// else the exit code after the page has been told why.
EMSCRIPTEN_KEEPALIVE int WebStart(int resIndex, int bilinear, int fullScreen, const char* recordPath,
                                  const char* playPath, int timed) {
    GameOptions options;
    if (recordPath[0]) options.recordPath = recordPath;
    if (playPath[0] && timed) options.timedemoPath = playPath;
    if (playPath[0] && !timed) options.playPath = playPath;
    if (const int failed = StartDemo(options, "quibo (web)")) return failed;
    // A demo that plays brings its own settings.
    if (!DemoPlaying()) {
        game.resIndex = resIndex >= 0 && resIndex < kResolutionCount ? resIndex : GameState{}.resIndex;
        game.bilinear = bilinear != 0;
        game.fullScreen = fullScreen != 0;
    }
    BeginDemoRecording();
    ScreenSize(&screenWidth, &screenHeight);
    const int* size = game.resolutions[game.resIndex];
    char error[kCanvasErrorSize];
    if (!CreateCanvasContext(size[0], size[1], game.fullScreen, error, sizeof error)) {
        ShowStartFailure(error);
        return 1;
    }
    EM_ASM({ QuiboPage.hideCursor(); });
    // The box's dismissal is an event of its own: the page cannot wait in a call.
    resultsByScript = 1;
    if (!StartGameOrSay()) return 1;
    StartGameLoop();
    return 0;
}

EMSCRIPTEN_KEEPALIVE void WebResultsOk() {
    DismissResults();
}

}  // extern "C"
