#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "shell/sdl/sdl_shell.h"

namespace {

class GameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The timer starts SDL's timer subsystem itself.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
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

TEST_F(GameTimerTest, StartsTheTimerSubsystemItself) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_TIMER), 0u);
    ASSERT_EQ(StartGameTimer(6), 1) << SDL_GetError();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER), static_cast<Uint32>(SDL_INIT_TIMER));
    EXPECT_GT(CountEvents(0.1, 0, nullptr), 0);
}

// SDL hands out event types for the whole process; once none is left the
// timer cannot post and says so. In a child of its own, since the types
// taken are never given back.
TEST_F(GameTimerTest, WithNoEventTypeLeftItFailsAndSaysWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            gameTimer.eventType = 0;
            while (SDL_RegisterEvents(1) != static_cast<Uint32>(-1)) {
            }
            const int started = StartGameTimer(6);
            std::fprintf(stderr, "started %d: %s\n", started, SDL_GetError());
            std::exit(gameTimer.id == 0 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "started 0: no SDL event type is left for the timer\n");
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
