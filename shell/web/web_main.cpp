// The web page's start and loop: the page's form (or a demo) gives the
// settings, then the same start-up steps as the other programs, then the
// ticks on the browser's animation frames, as many as the time elapsed makes
// due (a timed demo's one after another, each drawn). Keys come from the
// window's DOM key events, touches from the page's buttons, the gamepads
// (web_pad.cpp) once a tick.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "game/game.h"
#include "shell/events.h"
#include "shell/input.h"
#include "shell/options.h"
#include "shell/pace.h"
#include "shell/player.h"
#include "shell/recorder.h"
#include "shell/timedemo.h"
#include "shell/web/web_shell.h"

namespace {

// P pauses and goes on, M mutes and unmutes; neither is one of the game's keys.
constexpr int kPauseKeyCode = 80;
constexpr int kMuteKeyCode = 77;

int running = 0;
int hidden = 0;
int shownPaused = 0;
TickClock tickClock;
int shownCaught = 0;

// The results box's OK: recorded like the other programs' box.
void DismissResults() {
    if (!ScriptedResultsText() || DemoPlaying()) return;
    RecordDemoEvent(DemoEvent::Ok, 0);
    RunDemoCommand(DemoCommand{DemoEvent::Ok, 0});
    SyncResultsBox();
}

// The pads, once a tick; a pad's OK closes the box.
void ReadPads() {
    if (PollPads(ScriptedResultsText() != nullptr)) DismissResults();
}

void Beat(int seen) {
    ReadPads();
    if (!running) return;
    ++playTicks;
    TimerTick(seen);
    PlayWebSound();
    SyncResultsBox();
}

void TimedBeat() {
    Beat(1);
}

// The notices over the picture: paused, and caught (but not under the
// results box, which says it all).
void ShowNotices() {
    const int caught = !game.playerAlive && !ScriptedResultsText();
    if (GamePaused() == shownPaused && caught == shownCaught) return;
    shownPaused = GamePaused();
    PlayWebSound();
    shownCaught = caught;
    EM_ASM({ QuiboPage.showNotices($0, $1); }, shownPaused, shownCaught);
}

EM_BOOL Frame(double nowMs, void*) {
    if (!running) return EM_FALSE;
    ShowNotices();
    // Paused (P, the pad's Start, the page hidden): the clock stands; the
    // pads are read once a frame instead, so Start can end the pause.
    if (GamePaused()) {
        tickClock.running = 0;
        ReadPads();
        return running ? EM_TRUE : EM_FALSE;
    }
    const TicksDueStep step = TicksDue(tickClock, nowMs);
    tickClock = step.clock;
    if (step.ticks) EM_ASM({ QuiboPage.ticksRan($0); }, step.ticks);
    // One picture a frame: the frame shows the last tick's.
    int ran = 0;
    for (; ran < step.ticks && running; ++ran) Beat(ran == step.ticks - 1);
    tickClock = FirstFrameShown(tickClock, ran, nowMs, emscripten_get_now());
    return running ? EM_TRUE : EM_FALSE;
}

// A hidden page is a window without the focus: the game pauses, and goes
// on when the page is shown if that is what paused it.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!running || event->hidden == hidden) return 0;
    hidden = event->hidden;
    if (hidden) {
        FocusLost();
    } else {
        FocusGained();
    }
    // A hidden page has no animation frames: the sound stops now.
    PlayWebSound();
    return 0;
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
    if (event->keyCode == kPauseKeyCode && !event->ctrlKey && !event->altKey) {
        if (pressed && !event->repeat) PauseKeyPressed();
        return 1;
    }
    if (event->keyCode == kMuteKeyCode && !event->ctrlKey && !event->altKey) {
        if (pressed && !event->repeat) ToggleWebMute();
        return 1;
    }
    const int taken = DeliverKey(TranslateWebKey(
        WebKeyEvent{static_cast<int>(event->keyCode), pressed, event->ctrlKey, event->shiftKey, event->altKey}));
    SyncResultsBox();
    return taken;
}

}  // namespace

int playTicks = 0;

void StartGameLoop() {
    running = 1;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, 0, OnVisibility);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) OnVisibility(0, &visibility, nullptr);
    if (!TimedemoRunning()) {
        OpenWebSound();
        emscripten_request_animation_frame_loop(Frame, nullptr);
        return;
    }
    // A timed demo: every tick drawn, one a task, the next as soon as the
    // page's task queue allows, not at the screen's refresh nor at the clock.
    emscripten_set_main_loop(TimedBeat, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void EndGameLoop() {
    running = 0;
    if (TimedemoRunning()) emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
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

// The page's pause button: P.
EMSCRIPTEN_KEEPALIVE void WebPause() {
    if (running && !ScriptedResultsText()) PauseKeyPressed();
}

// A touch button pressed or let go (the page counts the fingers on each, so
// a held one is pressed by its first and released by its last). The new game
// button is the results box's OK while the box is open.
EMSCRIPTEN_KEEPALIVE void WebTouch(int control, int pressed) {
    if (!running) return;
    // While the box is open only releases reach the game, so nothing stays held.
    if (ScriptedResultsText() && pressed) {
        if (control == kTouchNewGame) DismissResults();
        return;
    }
    DeliverTouch(control, pressed);
    SyncResultsBox();
}

}  // extern "C"
