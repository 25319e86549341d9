// Built with the fast path's bounds loosened 2^12 times: the fall-back then
// decides a good share of the results, and every result must still be the
// correctly rounded one, as the 113-bit path gives it.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/trig_oracle.h"

namespace {

// Checks function on every argument of args on every core; counts the
// results of each path into paths.
void CheckAll(char function, const std::vector<double>& args, std::uint64_t paths[3]) {
    std::atomic<std::uint64_t> counts[3] = {{0}, {0}, {0}};
    const auto lines = CheckInParallel(args.size(), [&](std::uint64_t begin, std::uint64_t end, std::vector<std::string>* out) {
        std::uint64_t local[3] = {0, 0, 0};
        for (std::uint64_t i = begin; i < end; ++i) CheckAgainstQuad(function, args[i], out, local);
        for (int k = 0; k < 3; ++k) counts[k] += local[k];
    });
    ExpectNoLines(lines);
    for (int k = 0; k < 3; ++k) paths[k] = counts[k].load();
}

}  // namespace

TEST(TrigFallback, LooseBoundsGiveTheSameBits) {
    // The view's angles, 6 m degrees up to 2^24, as the player's motion forms
    // the argument; then any double the reduction takes.
    std::vector<double> angles;
    for (std::uint32_t m = 0; m <= (1u << 24) / 6; ++m) angles.push_back(3.141592653589793 * static_cast<float>(6 * m) / 180.0);
    std::mt19937_64 bits(12);
    for (int i = 0; i < 1000000; ++i) {
        const double x = std::ldexp(1.0 + static_cast<double>(bits() >> 12) * 0x1p-52, -27 + static_cast<int>(bits() % 47));
        angles.push_back(bits() & 1 ? -x : x);
    }
    // Floats of [-1, 1] by their bits.
    std::vector<double> floats;
    for (int i = 0; i < 20000000; ++i) {
        std::uint32_t pattern = static_cast<std::uint32_t>(bits() % (0x3F800000u + 1)) | (bits() & 1 ? 0x80000000u : 0);
        float f;
        std::memcpy(&f, &pattern, sizeof f);
        floats.push_back(f);
    }
    for (char f : {'c', 's', 'a'}) {
        std::uint64_t paths[3] = {0, 0, 0};
        CheckAll(f, f == 'a' ? floats : angles, paths);
        // Both paths must have run for the check to mean anything.
        EXPECT_GT(paths[kFastPath], 0u) << f;
        EXPECT_GT(paths[kFallBack], 0u) << f;
        std::printf("%c: %llu from the first term, %llu from the fast path, %llu from the fall-back\n", f,
                    static_cast<unsigned long long>(paths[kFirstTerm]), static_cast<unsigned long long>(paths[kFastPath]),
                    static_cast<unsigned long long>(paths[kFallBack]));
    }
}
