#pragma once

#include <SDL.h>

#include <atomic>

// The game's clock: a periodic SDL timer that posts one event per period,
// scheduled from a fixed start so the rate does not drift. While one event
// waits to be handled no second one is posted, so a slow handler makes the
// timer skip beats instead of building a backlog.
struct GameTimer {
    SDL_TimerID id = 0;
    Uint32 eventType = 0;  // registered once, on the first start
    Uint32 periodMs = 0;
    Uint64 start = 0;      // performance counter at start
    Uint64 counterHz = 1;
    Uint64 nextBeat = 0;   // the beat the timer is waiting for; beat n is due n periods after start
    std::atomic<int> pending{0};
};

extern GameTimer gameTimer;

// Shortest period granted: shorter requests get this, as window timers do.
constexpr Uint32 kMinTimerPeriodMs = 10;

Uint32 TimerPeriodMs(Uint32 requestedMs);
// Needs SDL's timer and event subsystems. Returns 1 on success, 0 on failure.
int StartGameTimer(Uint32 requestedMs);
void StopGameTimer();
int IsGameTimerEvent(const SDL_Event& event);
// Call when a timer event has been taken off the queue, so the next beat posts again.
void GameTimerHandled();
