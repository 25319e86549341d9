#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/frame_times.h"

namespace {

constexpr std::int64_t kMs = 1000000;

// Runs of frames of one time each, in nanoseconds.
struct Run {
    std::int64_t count;
    std::int64_t ns;
};

FrameTimes Times(const std::vector<Run>& runs) {
    FrameTimes times;
    for (const Run& run : runs) {
        for (std::int64_t i = 0; i < run.count; ++i) AddFrameTime(&times, run.ns);
    }
    return times;
}

std::string Line(const FrameTimes& times) {
    char text[kTimedemoResultSize];
    const int length = FormatTimedemoResult(text, sizeof text, times);
    EXPECT_EQ(length, static_cast<int>(std::string(text).size()));
    return text;
}

struct LineCase {
    const char* name;
    std::vector<Run> runs;
    const char* line;
};

const LineCase lineCases[] = {
    // 2374 frames in exactly 1.924 s; the 2351st shortest (ceil of 99% of 2374) is 1.2 ms.
    {"the example",
     {{2349, 798000}, {1, 1198000}, {1, 1200000}, {22, 2 * kMs}, {1, 3100000}},
     "2374 frames in 1.924 s: 1233.9 frames a second (slowest 3.1 ms, 99th percentile 1.2 ms)"},
    {"no frames", {}, "0 frames in 0.000 s: 0.0 frames a second (slowest 0.0 ms, 99th percentile 0.0 ms)"},
    {"one frame", {{1, 40 * kMs}}, "1 frames in 0.040 s: 25.0 frames a second (slowest 40.0 ms, 99th percentile 40.0 ms)"},
    // Halves round up, everywhere: seconds, tenths of a millisecond, frames a second.
    {"seconds just under a half", {{1, 1999499999}},
     "1 frames in 1.999 s: 0.5 frames a second (slowest 1999.5 ms, 99th percentile 1999.5 ms)"},
    {"seconds at a half", {{1, 1999500000}},
     "1 frames in 2.000 s: 0.5 frames a second (slowest 1999.5 ms, 99th percentile 1999.5 ms)"},
    {"tenths just under a half", {{1, 149999}},
     "1 frames in 0.000 s: 6666.7 frames a second (slowest 0.1 ms, 99th percentile 0.1 ms)"},
    {"tenths at a half", {{1, 150000}},
     "1 frames in 0.000 s: 6666.7 frames a second (slowest 0.2 ms, 99th percentile 0.2 ms)"},
    {"frames a second at a half", {{1, 20000 * kMs}},
     "1 frames in 20.000 s: 0.1 frames a second (slowest 20000.0 ms, 99th percentile 20000.0 ms)"},
    {"frames a second just under a half", {{1, 20000 * kMs + 1}},
     "1 frames in 20.000 s: 0.0 frames a second (slowest 20000.0 ms, 99th percentile 20000.0 ms)"},
    {"thirds", {{2, 1500 * kMs}}, "2 frames in 3.000 s: 0.7 frames a second (slowest 1500.0 ms, 99th percentile 1500.0 ms)"},
    // A clock that stepped back: the frame took no time.
    {"a negative time", {{1, -5 * kMs}, {1, 10 * kMs}},
     "2 frames in 0.010 s: 200.0 frames a second (slowest 10.0 ms, 99th percentile 10.0 ms)"},
};

TEST(FrameTimesTest, ResultLines) {
    for (const LineCase& c : lineCases) {
        EXPECT_EQ(Line(Times(c.runs)), c.line) << c.name;
    }
}

struct PercentileCase {
    const char* name;
    std::vector<Run> runs;
    int percent;
    std::int64_t tenths;
};

const PercentileCase percentileCases[] = {
    // 99% of 100 frames is 99 of them: one slow frame is above it, two are not.
    {"100 frames, one slow", {{99, kMs}, {1, 5 * kMs}}, 99, 10},
    {"100 frames, two slow", {{98, kMs}, {2, 5 * kMs}}, 99, 50},
    // 99% of 101 frames is 99.99: the rank is 100.
    {"101 frames, one slow", {{100, kMs}, {1, 5 * kMs}}, 99, 10},
    {"101 frames, two slow", {{99, kMs}, {2, 5 * kMs}}, 99, 50},
    // 199 frames: the rank is 198 (197.01 up); 200 frames: 198 too.
    {"199 frames, one slow", {{198, kMs}, {1, 5 * kMs}}, 99, 10},
    {"199 frames, two slow", {{197, kMs}, {2, 5 * kMs}}, 99, 50},
    {"200 frames, two slow", {{198, kMs}, {2, 5 * kMs}}, 99, 10},
    {"200 frames, three slow", {{197, kMs}, {3, 5 * kMs}}, 99, 50},
    // Fewer than 100 frames: the slowest is the 99th percentile.
    {"one frame", {{1, 3 * kMs}}, 99, 30},
    {"99 frames", {{98, kMs}, {1, 3 * kMs}}, 99, 30},
    {"order does not matter", {{1, 3 * kMs}, {98, kMs}}, 99, 30},
    {"the median of 4", {{1, 4 * kMs}, {1, 1 * kMs}, {1, 3 * kMs}, {1, 2 * kMs}}, 50, 20},
    {"the median of 5", {{1, 5 * kMs}, {1, 1 * kMs}, {1, 3 * kMs}, {1, 2 * kMs}, {1, 4 * kMs}}, 50, 30},
    {"every frame", {{10, kMs}, {1, 7 * kMs}}, 100, 70},
    {"no frames", {}, 99, 0},
    // Times are counted by their rounded tenth: 1.04 ms is 1.0, 1.05 ms is 1.1.
    {"rounded down", {{1, 1040000}}, 99, 10},
    {"rounded up", {{1, 1050000}}, 99, 11},
};

TEST(FrameTimesTest, Percentiles) {
    for (const PercentileCase& c : percentileCases) {
        EXPECT_EQ(FramePercentileTenths(Times(c.runs), c.percent), c.tenths) << c.name;
    }
}

// Counts too large to add one by one: the figure holds where frames * 10^10 needs more than 64 bits.
TEST(FrameTimesTest, LargeCounts) {
    FrameTimes times;
    times.frames = 3000000000;
    times.totalNs = 3000000000;
    times.slowestNs = 1;
    times.framesByTenth[0] = times.frames;
    EXPECT_EQ(FramesPerSecondTenths(times), 10000000000);
    EXPECT_EQ(FramePercentileTenths(times, 99), 0);
    EXPECT_EQ(Line(times),
              "3000000000 frames in 3.000 s: 1000000000.0 frames a second (slowest 0.0 ms, 99th percentile 0.0 ms)");
}

// A long run keeps one count for each time that came, not one for each frame.
TEST(FrameTimesTest, CountsByTime) {
    const FrameTimes times = Times({{100000, kMs}, {100000, 2 * kMs}});
    EXPECT_EQ(times.frames, 200000);
    EXPECT_EQ(times.framesByTenth.size(), 2u);
    EXPECT_EQ(times.totalNs, 300000 * kMs);
}

// Cut to the room given, as snprintf cuts, with the full length returned.
TEST(FrameTimesTest, ShortRoom) {
    char text[12];
    const int length = FormatTimedemoResult(text, sizeof text, Times({{1, 40 * kMs}}));
    EXPECT_STREQ(text, "1 frames in");
    EXPECT_EQ(length, 84);
}

}  // namespace
