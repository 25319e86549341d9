#include <SDL.h>
#include <gtest/gtest.h>

#include "shell/sdl/sdl_shell.h"

namespace {

class GameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override {
        StopGameTimer();
        SDL_Quit();
    }
};

double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int QueuedTimerEvents() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, gameTimer.eventType, gameTimer.eventType);
}

// Takes timer events off the queue for the given time as the game's loop
// does (handed back when taken, then handled for holdMs); returns how many arrived.
int CountEvents(double seconds, Uint32 holdMs, int* mostQueued) {
    const Uint64 begin = SDL_GetPerformanceCounter();
    int count = 0;
    while (Seconds(begin, SDL_GetPerformanceCounter()) < seconds) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 5) || !IsGameTimerEvent(event)) continue;
        GameTimerHandled();
        ++count;
        if (holdMs) SDL_Delay(holdMs);
        if (mostQueued) {
            const int queued = QueuedTimerEvents();
            if (queued > *mostQueued) *mostQueued = queued;
        }
    }
    return count;
}

TEST_F(GameTimerTest, PeriodsBelowTenMillisecondsAreRaisedToTen) {
    EXPECT_EQ(TimerPeriodMs(6), 10u);
    EXPECT_EQ(TimerPeriodMs(1), 10u);
    EXPECT_EQ(TimerPeriodMs(10), 10u);
    EXPECT_EQ(TimerPeriodMs(16), 16u);
}

TEST_F(GameTimerTest, SixMillisecondsGiveOneHundredEventsPerSecond) {
    ASSERT_EQ(StartGameTimer(6), 1);
    const Uint64 begin = SDL_GetPerformanceCounter();
    const int count = CountEvents(3.0, 0, nullptr);
    const double rate = count / Seconds(begin, SDL_GetPerformanceCounter());
    EXPECT_NEAR(rate, 100.0, 1.0) << count << " events";
}

TEST_F(GameTimerTest, SlowHandlerSkipsBeatsInsteadOfQueueingThem) {
    ASSERT_EQ(StartGameTimer(6), 1);
    int mostQueued = 0;
    // 25 ms per event, two and a half periods: one event waits at most.
    const int slowCount = CountEvents(1.0, 25, &mostQueued);
    EXPECT_EQ(mostQueued, 1);
    EXPECT_LE(slowCount, 41);

    // Once the handler is fast again there is no burst to catch up. Long
    // enough that the one event left waiting weighs well under 1 %.
    const Uint64 begin = SDL_GetPerformanceCounter();
    const int count = CountEvents(3.0, 0, nullptr);
    const double rate = count / Seconds(begin, SDL_GetPerformanceCounter());
    EXPECT_NEAR(rate, 100.0, 1.0) << count << " events";
}

TEST_F(GameTimerTest, StoppedTimerPostsNothing) {
    ASSERT_EQ(StartGameTimer(6), 1);
    StopGameTimer();
    SDL_Delay(20);
    SDL_FlushEvent(gameTimer.eventType);
    GameTimerHandled();
    EXPECT_EQ(CountEvents(0.1, 0, nullptr), 0);
}

}  // namespace
