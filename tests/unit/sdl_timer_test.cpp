// The game's clock without a clock: what can be checked of it without timing
// it. Its pace is a benchmark figure (tools/bench).
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "shell/sdl/sdl_events.h"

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

// How long a test waits for a timer event before it gives up: far above the
// period, for a machine busy many times over. A pass never waits it out.
constexpr Uint32 kEventLimitMs = 60000;

// Waits for the next timer event, as the game's loop takes it; 1 when one came.
int NextTimerEvent() {
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < kEventLimitMs) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) && IsGameTimerEvent(event)) {
            GameTimerHandled();
            return 1;
        }
    }
    return 0;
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

// The period asked for is raised to the shortest one granted, and that is
// what the system timer is given; events come, one after another.
TEST_F(GameTimerTest, EventsComeAtThePeriodGiven) {
    ASSERT_EQ(StartGameTimer(6), 1);
    EXPECT_EQ(gameTimer.periodMs, 10u);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(NextTimerEvent(), 1) << "event " << i;
}

// The beats' schedule from the start, whatever the thread's delays: on time,
// the next beat is a period on; late, the beats missed are dropped, never
// made up with a burst; the wait is whole milliseconds, rounded up, and never none.
TEST_F(GameTimerTest, BeatsAreScheduledFromTheStartAndMissedOnesDropped) {
    GameTimer timer;
    timer.periodMs = 10;
    timer.nextBeat = 1;
    const struct {
        double elapsedMs;
        Uint64 nextBeat;
        Uint32 waitMs;
    } beats[] = {
        {10.2, 2, 10},   // beat 1, a little late: beat 2 at 20 ms
        {20.0, 3, 10},   // beat 2 on time
        {57.5, 6, 3},    // held up past beats 3, 4 and 5: on to beat 6 at 60 ms
        {60.0, 7, 10},
        {69.5, 8, 11},   // woken before beat 7 was due: beat 8 next, not 7 twice
        {89.5, 9, 1},    // beat 8 nearly a period late: beat 9 within a millisecond, one waited
    };
    for (const auto& b : beats) {
        SCOPED_TRACE(b.elapsedMs);
        EXPECT_EQ(TimerWaitMs(&timer, b.elapsedMs), b.waitMs);
        EXPECT_EQ(timer.nextBeat, b.nextBeat);
    }
}

TEST_F(GameTimerTest, SlowHandlerSkipsBeatsInsteadOfQueueingThem) {
    ASSERT_EQ(StartGameTimer(6), 1);
    int mostQueued = 0;
    // 25 ms per event, two and a half periods: one event waits at most.
    CountEvents(1.0, 25, &mostQueued);
    EXPECT_LE(mostQueued, 1);
    // And the timer still posts once the handler is fast again.
    EXPECT_EQ(NextTimerEvent(), 1);
}

TEST_F(GameTimerTest, StartsTheTimerSubsystemItself) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_TIMER), 0u);
    ASSERT_EQ(StartGameTimer(6), 1) << SDL_GetError();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER), static_cast<Uint32>(SDL_INIT_TIMER));
    EXPECT_EQ(NextTimerEvent(), 1);
}

// A beat held up in the middle of posting (as a busy machine holds up the
// timer thread) is over before StopGameTimer returns: nothing of it comes
// after, when the program may already be taking its window down. The event
// watch runs within the beat's post.
std::atomic<int> beatsHeld{0};
std::atomic<int> beatsReleased{0};

int HoldBeat(void*, SDL_Event* event) {
    if (IsGameTimerEvent(*event) && beatsHeld.exchange(1) == 0) {
        SDL_Delay(300);
        beatsReleased = 1;
    }
    return 1;
}

TEST_F(GameTimerTest, StopWaitsForABeatThatIsPosting) {
    beatsHeld = 0;
    beatsReleased = 0;
    SDL_AddEventWatch(HoldBeat, nullptr);
    ASSERT_EQ(StartGameTimer(6), 1);
    const Uint32 start = SDL_GetTicks();
    while (!beatsHeld && SDL_GetTicks() - start < kEventLimitMs) SDL_Delay(1);
    ASSERT_EQ(beatsHeld, 1) << "no beat came";
    StopGameTimer();
    EXPECT_EQ(beatsReleased, 1);
    SDL_DelEventWatch(HoldBeat, nullptr);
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
