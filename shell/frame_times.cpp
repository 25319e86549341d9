/*
 * Gathers the times of a run's frames into one record and turns that record into the printed line.
 * AddFrameTime writes the record; the percentile and rate functions only read it, and
 * FormatTimedemoResult joins their figures. The total and the slowest time stay in nanoseconds
 * while the map holds rounded tenths, so the rounding of single frames never adds up in the rate.
 */
#include "shell/frame_times.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr std::int64_t kNsPerTenthMs = 100000;
constexpr std::int64_t kNsPerMs = 1000000;

// value / unit, rounded half up; both positive or value 0.
std::int64_t Rounded(std::int64_t value, std::int64_t unit) {
    // With a unit of 100000, 149999 gives 1 and 150000 gives 2.
    return (value + unit / 2) / unit;
}

}  // namespace

void AddFrameTime(FrameTimes* times, std::int64_t ns) {
    if (ns < 0) ns = 0;
    ++times->frames;
    times->totalNs += ns;
    if (ns > times->slowestNs) times->slowestNs = ns;
    // A time not seen before starts from a count of 0. The counts add up to `frames`, which the
    // percentile's walk relies on.
    ++times->framesByTenth[Rounded(ns, kNsPerTenthMs)];
}

std::int64_t FramePercentileTenths(const FrameTimes& times, int percent) {
    if (times.frames == 0) return 0;
    // The rank is ceil(frames * percent / 100), worked out as frames less the
    // frames above it, so no product can overflow.
    const std::int64_t above = 100 - percent;
    // For 250 frames at 99 percent, above is 1 and 2 + 0 frames lie above, so the rank is 248, the
    // ceiling of 247.5.
    const std::int64_t rank =
        times.frames - (times.frames / 100 * above + times.frames % 100 * above / 100);
    std::int64_t seen = 0;
    // The map is ordered by time, so the walk goes from the shortest frames to the longest.
    for (const auto& [tenths, count] : times.framesByTenth) {
        seen += count;
        if (seen >= rank) return tenths;
    }
    // A percent of 1 to 100 has returned by now, as the rank is then no more than the sum of the
    // counts.
    return times.framesByTenth.rbegin()->first;
}

std::int64_t FramesPerSecondTenths(const FrameTimes& times) {
    if (times.totalNs == 0) return 0;
    // frames * 10^10 / ns exceeds 64 bits from 2^31 frames on.
    using Wide = unsigned __int128;
    // 10^9 nanoseconds a second, times 10 for tenths: 2374 frames in 1924000000 ns give 12339,
    // printed as 1233.9.
    const Wide scaled = static_cast<Wide>(times.frames) * 10000000000ull;
    const Wide ns = static_cast<Wide>(times.totalNs);
    return static_cast<std::int64_t>((scaled + ns / 2) / ns);
}

int FormatTimedemoResult(char* out, int size, const FrameTimes& times) {
    const std::int64_t ms = Rounded(times.totalNs, kNsPerMs);
    const std::int64_t fps = FramesPerSecondTenths(times);
    const std::int64_t slowest = Rounded(times.slowestNs, kNsPerTenthMs);
    const std::int64_t p99 = FramePercentileTenths(times, 99);
    return std::snprintf(out, static_cast<size_t>(size),
                         "%" PRId64 " frames in %" PRId64 ".%03" PRId64 " s: %" PRId64 ".%" PRId64
                         " frames a second (slowest %" PRId64 ".%" PRId64 " ms, 99th percentile %" PRId64
                         ".%" PRId64 " ms)",
                         times.frames, ms / 1000, ms % 1000, fps / 10, fps % 10, slowest / 10, slowest % 10,
                         p99 / 10, p99 % 10);
}
