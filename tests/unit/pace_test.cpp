#include <gtest/gtest.h>

#include <vector>

#include "shell/pace.h"

namespace {

// The ticks each frame's time gives, from a stopped clock.
std::vector<int> TicksOfFrames(const std::vector<double>& frameMs, TickClock* clock) {
    std::vector<int> ticks;
    for (double ms : frameMs) {
        const TicksDueStep step = TicksDue(*clock, ms);
        ticks.push_back(step.ticks);
        *clock = step.clock;
    }
    return ticks;
}

std::vector<int> TicksOfFrames(const std::vector<double>& frameMs) {
    TickClock clock;
    return TicksOfFrames(frameMs, &clock);
}

TEST(PaceTest, TheFirstFrameStartsTheClockAndGivesNoTick) {
    const TicksDueStep step = TicksDue(TickClock{}, 1234.5);
    EXPECT_EQ(step.ticks, 0);
    EXPECT_EQ(step.clock.running, 1);
    EXPECT_EQ(step.clock.startMs, 1234.5);
    EXPECT_EQ(step.clock.ticks, 0);
}

TEST(PaceTest, TicksAreTheTimeElapsedOverTenMilliseconds) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        {"frames every 10 ms", {0, 10, 20, 30, 40}, {0, 1, 1, 1, 1}},
        {"a tick falls due on its millisecond, not before", {5, 14.999, 15, 24.5, 25}, {0, 0, 1, 0, 1}},
        // 60 frames a second: 1 or 2 ticks a frame, 5 in 50 ms, the remainder kept.
        {"60 frames a second", {0, 16.667, 33.333, 50, 66.667, 83.333, 100}, {0, 1, 2, 2, 1, 2, 2}},
        // 144 frames a second: most frames give none.
        {"144 frames a second", {0, 6.944, 13.889, 20.833, 27.778, 34.722}, {0, 0, 1, 1, 0, 1}},
        {"a clock that goes back gives nothing until it has caught up", {100, 150, 120, 150, 165}, {0, 5, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TicksOfFrames(c.frames), c.ticks);
    }
}

TEST(PaceTest, TenSecondsOfFramesAtAnyRateGiveAThousandTicks) {
    for (double hz : {30.0, 59.94, 60.0, 75.0, 120.0, 144.0, 240.0}) {
        SCOPED_TRACE(hz);
        TickClock clock;
        int total = 0;
        for (int frame = 0; frame * 1000.0 / hz <= 10000.0; ++frame) {
            const TicksDueStep step = TicksDue(clock, 500.0 + frame * 1000.0 / hz);
            EXPECT_LE(step.ticks, 1 + static_cast<int>(100.0 / hz));
            total += step.ticks;
            clock = step.clock;
        }
        // The last frame falls within 1000 / hz of the 10 s.
        EXPECT_GE(total, 1000 - static_cast<int>(100.0 / hz) - 1);
        EXPECT_LE(total, 1000);
    }
}

TEST(PaceTest, AStallCatchesUpAtMostTheBoundAndThePaceGoesOn) {
    TickClock clock;
    // A frame 100 ms late: made up at once, within the bound.
    EXPECT_EQ(TicksOfFrames({0, 10, 110, 120}, &clock), (std::vector<int>{0, 1, 10, 1}));
    // A 2 s stall: the bound at once, the rest let go; then 10 ms a tick again,
    // on the same phase.
    EXPECT_EQ(TicksOfFrames({2120, 2125, 2130, 2139.5, 2140}, &clock),
              (std::vector<int>{kMaxCatchUpTicks, 0, 1, 0, 1}));
    // Exactly the bound is no stall.
    TickClock exact;
    EXPECT_EQ(TicksOfFrames({0, kMaxCatchUpTicks * kTickMs, kMaxCatchUpTicks * kTickMs + 10}, &exact),
              (std::vector<int>{0, kMaxCatchUpTicks, 1}));
}

TEST(PaceTest, AStoppedClockCountsNoneOfTheTimeItStood) {
    // Paused or hidden: the shell stops the clock; the first frame after it
    // starts it again, and the time between gives no tick, however long.
    TickClock clock;
    EXPECT_EQ(TicksOfFrames({0, 10, 25}, &clock), (std::vector<int>{0, 1, 1}));
    clock.running = 0;
    EXPECT_EQ(TicksOfFrames({60025, 60030, 60035, 60045}, &clock), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(clock.startMs, 60025.0);
    EXPECT_EQ(clock.ticks, 2);
}

TEST(PaceTest, TheTimeTheFirstPictureTakesGivesNoTicks) {
    // The first tick, due at 10 ms, takes 745 ms to draw: the clock moves on
    // 740 ms (whole ticks, the phase kept), so the frame after gives the one
    // tick due since, not the bound with the rest let go.
    TickClock clock;
    EXPECT_EQ(TicksOfFrames({0, 10}, &clock), (std::vector<int>{0, 1}));
    clock = FirstFrameShown(clock, 1, 10, 755);
    EXPECT_EQ(clock.startMs, 740.0);
    EXPECT_EQ(TicksOfFrames({760, 765, 770}, &clock), (std::vector<int>{1, 0, 1}));
    // Later frames, however slow, leave the clock as it is (a stall then is
    // caught up within the bound), as do a clock run that ran none of the
    // ticks it counted (the game paused or ended meanwhile), a stopped clock
    // and a clock that went back.
    struct Case {
        const char* what;
        TickClock clock;
        int ran;
        double dueMs, shownMs;
    };
    const Case cases[] = {
        {"a later frame", TickClock{1, 0, 50}, 3, 500, 900},
        {"not all the ticks counted ran", TickClock{1, 0, 3}, 2, 30, 900},
        {"no tick ran", TickClock{1, 0, 0}, 0, 5, 900},
        {"a stopped clock", TickClock{0, 0, 1}, 1, 10, 900},
        {"a clock that went back", TickClock{1, 0, 1}, 1, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TickClock after = FirstFrameShown(c.clock, c.ran, c.dueMs, c.shownMs);
        EXPECT_EQ(after.startMs, c.clock.startMs);
        EXPECT_EQ(after.ticks, c.clock.ticks);
        EXPECT_EQ(after.running, c.clock.running);
    }
}

}  // namespace
