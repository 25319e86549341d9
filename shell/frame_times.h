#pragma once

#include <cstdint>
#include <map>

// The figure of a timed demo: how many frames, in what time, how fast, the
// slowest frame and the 99th percentile of the frame times. Platform-free and
// exact: times are whole nanoseconds and every figure is rounded half up
// from them in integers, so every program prints the same line for the same
// times.
//
//   2374 frames in 1.924 s: 1233.9 frames a second (slowest 3.1 ms, 99th percentile 1.2 ms)

// A frame's time runs from the end of the frame before (for the first, from
// the run's start) to the end of its own. The frames are counted by their
// time in tenths of a millisecond, the step the figure shows: a demo of any
// length keeps one count for each time that came, not one for each frame.
struct FrameTimes {
    std::int64_t frames = 0;
    std::int64_t totalNs = 0;
    std::int64_t slowestNs = 0;
    std::map<std::int64_t, std::int64_t> framesByTenth;  // time in tenths of a ms, rounded -> frames
};

// One more frame; a negative time (a clock that stepped back) counts as 0.
void AddFrameTime(FrameTimes* times, std::int64_t ns);

// The time, in tenths of a millisecond, within which `percent` (1..100) of
// the frames came: the nearest rank, the shortest time that at least that
// share of the frames took or less. 0 for no frames.
std::int64_t FramePercentileTenths(const FrameTimes& times, int percent);

// The frames a second in tenths: frames / seconds, rounded; 0 while no time has passed.
std::int64_t FramesPerSecondTenths(const FrameTimes& times);

constexpr int kTimedemoResultSize = 200;

// The result line, without a newline. Returns its length.
int FormatTimedemoResult(char* out, int size, const FrameTimes& times);
