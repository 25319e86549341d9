#include "shell/events.h"

#include <cstdio>

#include "game/game.h"
#include "render/render.h"
#include "shell/keys.h"
#include "shell/platform.h"
#include "shell/player.h"
#include "shell/recorder.h"
#include "shell/sound_cues.h"
#include "shell/timedemo.h"

int screenWidth = 0;
int screenHeight = 0;
int resultsByScript = 0;

namespace {

// Holds room for either text (both are under 50 characters).
constexpr int kTextSize = 255;

// The flag each held key holds, in the order of kHeldKeys.
int GameState::* const kKeyFlags[] = {&GameState::keyLeft,  &GameState::keyUp, &GameState::keyRight,
                                      &GameState::keyDown,  &GameState::keyCtrl, &GameState::keyZ,
                                      &GameState::keyX};
static_assert(sizeof kKeyFlags / sizeof kKeyFlags[0] == kHeldKeyCount, "a flag for every held key");

// The flag a virtual key holds, or null for a key the game doesn't use.
int* KeyFlag(int virtualKey) {
    for (int i = 0; i < kHeldKeyCount; ++i) {
        if (kHeldKeys[i] == virtualKey) return &(game.*kKeyFlags[i]);
    }
    return nullptr;
}

// Only red is tested; the three colour channels always move together. The
// light is set even when the level is already at its end.
void Brighter() {
    if (diffuseLevel[0] < 1.0f) {
        for (int i = 0; i < 3; ++i) diffuseLevel[i] += 0.1f;
    }
    SetLightLevel();
}

void Darker() {
    if (diffuseLevel[0] > 0.0f) {
        for (int i = 0; i < 3; ++i) diffuseLevel[i] -= 0.1f;
    }
    SetLightLevel();
}

void SetKey(int virtualKey, int held) {
    if (int* flag = KeyFlag(virtualKey)) *flag = held;
}

void RunCharacter(int code) {
    switch (code) {
        case kCharPlus:
        case kCharEquals:
            Brighter();
            break;
        case kCharMinus:
        case kCharUnderscore:
            Darker();
            break;
        case kCharEscape:
            EndGame(0);
            break;
        case kCharSpace:
            if (!game.playerAlive) NewGame();
            break;
        default:
            break;
    }
}

// A timer event while a demo plays: the demo's events up to and including
// its next timer event, or the game's end where the demo ends.
void PlayDemoTimer(int seen) {
    TimedemoTimerEvent();
    DemoCommand command;
    int exitCode = -1;
    while (NextDemoCommand(&command, &exitCode)) {
        if (command.event == DemoEvent::Tick) {
            RunTimerTick(seen);
            TimedemoFrameShown();
            return;
        }
        RunDemoCommand(command);
    }
    if (exitCode >= 0) EndGame(exitCode);
}

// A results box whose dismissal comes with the script, and its text.
int resultsOpen = 0;
char resultsText[kTextSize];

int paused = 0;

// The scores as they stand, and what follows them.
void ShowScoreTitle(const char* after) {
    char title[kTextSize];
    std::snprintf(title, sizeof title, "Quibo! You %d : Robots %d !%s", game.scorePlayer, game.scoreRobots, after);
    PlatformSetTitle(title);
}


}  // namespace

void KeyDown(int virtualKey) {
    if (DemoPlaying()) return;
    RecordDemoEvent(DemoEvent::KeyDown, virtualKey);
    SetKey(virtualKey, 1);
}

void KeyUp(int virtualKey) {
    if (DemoPlaying()) return;
    RecordDemoEvent(DemoEvent::KeyUp, virtualKey);
    SetKey(virtualKey, 0);
}

int IsGameKey(int virtualKey) {
    return KeyFlag(virtualKey) != nullptr;
}

int GameKeyHeld(int virtualKey) {
    const int* flag = KeyFlag(virtualKey);
    return flag && *flag;
}

void CharTyped(int code) {
    // Esc still ends a demo that plays.
    if (DemoPlaying() && code != kCharEscape) return;
    RecordDemoEvent(DemoEvent::Char, code);
    RunCharacter(code);
}

void TimerTick(int seen) {
    if (paused) return;
    if (DemoPlaying()) {
        PlayDemoTimer(seen);
        return;
    }
    RunTimerTick(seen);
    RecordDemoTick();
}

void RunTimerTick(int seen) {
    // The title shows the scores as they stood before this tick.
    ShowScoreTitle("");
    GameTick();
    HearGameTick();
    if (seen) {
        DrawScene();
    } else {
        SkipScene();
    }
}

void NewGame() {
    if (game.fullScreen) {
        if (resultsOpen) return;
        // No title bar in full screen, so the last scores get a box of their own.
        std::snprintf(resultsText, sizeof resultsText, "You %d, Robots %d !", game.scorePlayer, game.scoreRobots);
        if (resultsByScript) {
            resultsOpen = 1;
            return;
        }
        PlatformShowResults(resultsText, "Game results");
        RecordDemoEvent(DemoEvent::Ok, 0);
    }
    ResetForNewGame();
}

void CloseGame() {
    RecordDemoEvent(DemoEvent::Close, 0);
    EndGame(0);
}

void EndGame(int exitCode) {
    // The desktop ends at its start-up size, windowed play included.
    PlatformSetDisplayMode(screenWidth, screenHeight, 16);
    PlatformShowCursor();
    PlatformStopTimer();
    // A timed demo's result comes once the game has stopped.
    exitCode = FinishTimedemo(exitCode, DemoPlayedToEnd());
    // A recording that lost its end says so in the exit code.
    PlatformQuit(exitCode == 0 && DemoRecordingFailed() ? 1 : exitCode);
}

void RunDemoCommand(const DemoCommand& command) {
    switch (command.event) {
        case DemoEvent::KeyDown:
            SetKey(command.value, 1);
            break;
        case DemoEvent::KeyUp:
            SetKey(command.value, 0);
            break;
        case DemoEvent::Char:
            RunCharacter(command.value);
            break;
        case DemoEvent::Close:
            EndGame(0);
            break;
        case DemoEvent::Ok:
            // Outside a box it means nothing, as a stray click would not.
            if (resultsOpen) {
                resultsOpen = 0;
                ResetForNewGame();
            }
            break;
        case DemoEvent::Tick:
            break;
    }
}

void SetPaused(int on) {
    if (DemoPlaying() || on == paused) return;
    paused = on;
    if (on) {
        // A key held now would be held all through the pause and after it.
        for (int key : kHeldKeys) {
            if (*KeyFlag(key)) KeyUp(key);
        }
        FlushDemoRecording();
    }
    ShowScoreTitle(on ? " (paused)" : "");
}

int GamePaused() {
    return paused;
}

void ResetEventState() {
    screenWidth = 0;
    screenHeight = 0;
    resultsByScript = 0;
    resultsOpen = 0;
    resultsText[0] = '\0';
    paused = 0;
}

const char* ScriptedResultsText() {
    return resultsOpen ? resultsText : nullptr;
}
