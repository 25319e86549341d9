#pragma once

#include <SDL.h>

#include <atomic>

#include "shell/input.h"
#include "shell/pace.h"

// The SDL events that reach the game in the Linux program: the keys and the
// timer's beats, as the game's loop and the results box's loop take them.

// sdl_keys.cpp: an SDL key event as the shared input module takes it, and
// what that gives the game.
KeyRecord TranslateSdlKey(const SDL_Keysym& key, int pressed);

// sdl_timer.cpp: the game's clock, a periodic SDL timer that posts one event per period,
// scheduled from a fixed start so the rate does not drift. While one event
// waits to be handled no second one is posted, so a slow handler makes the
// timer skip beats instead of building a backlog; the ticks, though, follow
// the clock (shell/pace.h): a beat runs every tick that has fallen due since
// the last, so a busy machine shows fewer frames, not a slower game.
struct GameTimer {
    SDL_TimerID id = 0;
    Uint32 eventType = 0;  // registered once, on the first start
    Uint32 periodMs = 0;
    Uint64 start = 0;      // performance counter at start
    Uint64 counterHz = 1;
    Uint64 nextBeat = 0;   // the beat the timer is waiting for; beat n is due n periods after start
    std::atomic<int> pending{0};
    std::atomic<int> stopped{1};  // no beat posts once set
    std::atomic<int> inBeat{0};   // a beat is running on SDL's timer thread
    TickClock clock;              // the ticks counted, on the loop's thread
};

extern GameTimer gameTimer;

// The period granted: shorter requests get the window timer's floor, as window timers do.
Uint32 TimerPeriodMs(Uint32 requestedMs);
// After a beat, elapsedMs after the start: moves the timer on to the next beat
// still to come and returns the whole milliseconds until it (at least 1).
Uint32 TimerWaitMs(GameTimer* timer, double elapsedMs);
// Starts SDL's timer subsystem where it is not yet running; needs the event
// subsystem. Returns 1 on success, 0 on failure with SDL_GetError saying why.
int StartGameTimer(Uint32 requestedMs);
// Once it returns, no beat runs or posts; the process's exit stops it as well.
void StopGameTimer();
int IsGameTimerEvent(const SDL_Event& event);
// Call when a timer event has been taken off the queue, so the next beat posts again.
void GameTimerHandled();
// For a timer event taken off the queue: GameTimerHandled, then the ticks due
// by the clock (at most kMaxCatchUpTicks), each a TimerTick and only the last
// drawn, until the game ends or pauses. Returns how many ran.
int RunDueTicks();
