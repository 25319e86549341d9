// The game's clock: an SDL timer posting one event per beat, never two at
// once, and the ticks each beat makes due by the clock.
#include <cmath>
#include <cstdlib>

#include "shell/events.h"
#include "shell/pace.h"
#include "shell/sdl/sdl_audio.h"
#include "shell/sdl/sdl_events.h"
#include "shell/sdl/sdl_window.h"

GameTimer gameTimer;

namespace {

// How early a beat may be handled and still count as on time, in milliseconds.
constexpr double kBeatSlackMs = 2.0;

double MsSinceStart(const GameTimer& timer) {
    const Uint64 now = SDL_GetPerformanceCounter();
    return static_cast<double>(now - timer.start) * 1000.0 / static_cast<double>(timer.counterHz);
}

// Runs on SDL's timer thread; returns the wait until the next beat (0, which
// ends the timer, once it is stopped). A beat posts only while it is marked
// running, and StopGameTimer waits until none is.
Uint32 TimerBeat(Uint32, void* param) {
    GameTimer& timer = *static_cast<GameTimer*>(param);
    timer.inBeat = 1;
    if (timer.stopped) {
        timer.inBeat = 0;
        return 0;
    }
    if (!timer.pending.exchange(1)) {
        SDL_Event event{};
        event.type = timer.eventType;
        if (SDL_PushEvent(&event) != 1) timer.pending = 0;
    }
    const Uint32 wait = TimerWaitMs(&timer, MsSinceStart(timer));
    timer.inBeat = 0;
    return wait;
}

}  // namespace

Uint32 TimerWaitMs(GameTimer* timer, double elapsedMs) {
    // Beats missed while the timer thread was held up are dropped, not made up.
    const Uint64 current = static_cast<Uint64>(elapsedMs / timer->periodMs);
    timer->nextBeat = timer->nextBeat + 1 > current + 1 ? timer->nextBeat + 1 : current + 1;
    const double wait = static_cast<double>(timer->nextBeat) * timer->periodMs - elapsedMs;
    return wait < 1.0 ? 1 : static_cast<Uint32>(std::ceil(wait));
}

Uint32 TimerPeriodMs(Uint32 requestedMs) {
    return requestedMs < kTimerFloorMs ? kTimerFloorMs : requestedMs;
}

int StartGameTimer(Uint32 requestedMs) {
    if (SDL_InitSubSystem(SDL_INIT_TIMER) != 0) return 0;
    if (gameTimer.eventType == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1)) {
            SDL_SetError("no SDL event type is left for the timer");
            return 0;
        }
        gameTimer.eventType = type;
    }
    StopGameTimer();
    gameTimer.periodMs = TimerPeriodMs(requestedMs);
    gameTimer.counterHz = SDL_GetPerformanceFrequency();
    gameTimer.start = SDL_GetPerformanceCounter();
    gameTimer.nextBeat = 1;
    gameTimer.clock = TickClock{};
    gameTimer.pending = 0;
    gameTimer.stopped = 0;
    gameTimer.id = SDL_AddTimer(gameTimer.periodMs, TimerBeat, &gameTimer);
    // Stopped at exit too, however the process ends, before SDL_Quit (registered
    // before any timer starts) takes the window down.
    static const int stopsAtExit = std::atexit(StopGameTimer);
    (void)stopsAtExit;
    return gameTimer.id != 0;
}

// SDL_RemoveTimer does not wait for a beat that is running: one that posts
// after it would wake the event loop by an X event sent to the game window,
// which may be gone by then (the X error of that ends the process).
void StopGameTimer() {
    gameTimer.stopped = 1;
    if (gameTimer.id != 0) SDL_RemoveTimer(gameTimer.id);
    gameTimer.id = 0;
    while (gameTimer.inBeat) SDL_Delay(1);
}

int IsGameTimerEvent(const SDL_Event& event) {
    return gameTimer.eventType != 0 && event.type == gameTimer.eventType;
}

void GameTimerHandled() {
    gameTimer.pending = 0;
}

int RunDueTicks() {
    GameTimerHandled();
    // Paused, the clock stands, so the pause's time gives no ticks after it.
    if (GamePaused()) {
        gameTimer.clock.running = 0;
        PlayHeardSound();
        return 0;
    }
    const double nowMs = MsSinceStart(gameTimer);
    // Started on the beats' own grid (a little before the beat, which may
    // come a moment early or late), so that each beat on time makes one tick due.
    if (!gameTimer.clock.running) {
        const double beat = std::floor(nowMs / gameTimer.periodMs) * gameTimer.periodMs;
        gameTimer.clock = TickClock{1, beat - kBeatSlackMs, 0};
    }
    const TicksDueStep step = TicksDue(gameTimer.clock, nowMs);
    gameTimer.clock = step.clock;
    int ran = 0;
    while (ran < step.ticks && !sdlShell.quitRequested && !GamePaused()) {
        ++ran;
        TimerTick(ran == step.ticks);
        // Each tick its own block of sound, so the stream keeps the game's time.
        PlayHeardSound();
    }
    gameTimer.clock = FirstFrameShown(gameTimer.clock, ran, nowMs, MsSinceStart(gameTimer));
    return ran;
}
