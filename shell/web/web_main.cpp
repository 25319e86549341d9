// The web page's start and loop: the page's form (or a demo) gives the
// settings, then the same start-up steps as the other programs, then the
// ticks on the browser's animation frames, as many as the time elapsed makes
// due. Keys come from the window's DOM key events, touches from the page's
// buttons, a gamepad is read once a tick.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "game/game.h"
#include "shell/demo.h"
#include "shell/events.h"
#include "shell/input.h"
#include "shell/keys.h"
#include "shell/pace.h"
#include "shell/web/web_shell.h"

namespace {

// P pauses and goes on; not one of the game's keys.
constexpr int kPauseKeyCode = 80;

int running = 0;
int paused = 0;
int hidden = 0;
TickClock tickClock;
PadReading lastPad;

// The results box's OK: recorded like the other programs' box.
void DismissResults() {
    if (!ScriptedResultsText() || DemoPlaying()) return;
    RecordDemoEvent(DemoEvent::Ok, 0);
    RunDemoCommand(DemoCommand{DemoEvent::Ok, 0});
    SyncResultsBox();
}

// The first connected pad in the standard layout; a pad that went away
// reads as one at rest, so its held keys are let go.
PadReading ReadPad() {
    PadReading pad;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return pad;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(index, &state) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        if (!state.connected || std::strcmp(state.mapping, "standard") != 0) continue;
        for (int b = 0; b < kPadButtons && b < state.numButtons; ++b) pad.buttons[b] = state.digitalButton[b] != 0;
        for (int a = 0; a < kPadAxes && a < state.numAxes; ++a) pad.axes[a] = state.axis[a];
        break;
    }
    return pad;
}

void PollPad() {
    const PadReading pad = ReadPad();
    const PadReading before = lastPad;
    lastPad = pad;
    // While the box is open the pad is the box's: its south button is OK.
    if (ScriptedResultsText()) {
        if (PadPressed(before, pad, kPadSouth)) DismissResults();
        return;
    }
    DeliverPad(before, pad);
}

void Beat(int seen) {
    PollPad();
    if (!running) return;
    TimerTick(seen);
    SyncResultsBox();
}

EM_BOOL Frame(double nowMs, void*) {
    if (!running) return EM_FALSE;
    if (paused || hidden) {
        tickClock.running = 0;
        return EM_TRUE;
    }
    const TicksDueStep step = TicksDue(tickClock, nowMs);
    tickClock = step.clock;
    if (step.ticks) EM_ASM({ QuiboPage.ticksRan($0); }, step.ticks);
    // One picture a frame: the frame shows the last tick's.
    for (int i = 0; i < step.ticks && running; ++i) Beat(i == step.ticks - 1);
    return running ? EM_TRUE : EM_FALSE;
}

// The pause (P, or the page hidden): the clock stands, and no key is held
// across it: the held ones are released (and recorded so), and a pad's held
// stick or button presses again once the game goes on.
void Stand(int* why, int on) {
    const int was = paused || hidden;
    *why = on;
    if (was || !(paused || hidden)) return;
    ReleaseAllControls();
    lastPad = PadReading{};
}

void SetPaused(int on) {
    Stand(&paused, on);
    EM_ASM({ QuiboPage.showPaused($0); }, paused);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (running) Stand(&hidden, event->hidden);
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
        if (pressed && !event->repeat) SetPaused(!paused);
        return 1;
    }
    const KeyRecord key = TranslateWebKey(
        WebKeyEvent{static_cast<int>(event->keyCode), pressed, event->ctrlKey, event->shiftKey, event->altKey});
    // Paused, only Esc reaches the game: the pause has released every held key.
    int taken = IsGameKey(key.virtualKey) || key.character != 0;
    if (!paused) {
        taken = DeliverKey(key);
    } else if (key.character == kCharEscape) {
        CharTyped(key.character);
    }
    SyncResultsBox();
    return taken;
}

}  // namespace

void StartGameLoop() {
    running = 1;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, 0, OnVisibility);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) hidden = visibility.hidden;
    emscripten_request_animation_frame_loop(Frame, nullptr);
}

void EndGameLoop() {
    running = 0;
    emscripten_html5_remove_all_event_listeners();
}

extern "C" {

// The page's start: the form's settings, and the demo to record into or to
// play (empty for none). 0 once the game runs; else the exit code after the
// page has been told why.
EMSCRIPTEN_KEEPALIVE int WebStart(int resIndex, int bilinear, int fullScreen, const char* recordPath,
                                  const char* playPath) {
    GameOptions options;
    if (recordPath[0]) options.recordPath = recordPath;
    if (playPath[0]) options.playPath = playPath;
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

// A touch button pressed or let go (the page counts the fingers on each, so
// a held one is pressed by its first and released by its last). The new game
// button is the results box's OK while the box is open.
EMSCRIPTEN_KEEPALIVE void WebTouch(int control, int pressed) {
    if (!running) return;
    if (ScriptedResultsText()) {
        if (pressed && control == kTouchNewGame) DismissResults();
        return;
    }
    if (!paused) DeliverTouch(control, pressed);
    SyncResultsBox();
}

}  // extern "C"
