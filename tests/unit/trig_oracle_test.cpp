// The game's cosine, sine and arc sine against MPFR, which rounds correctly
// to nearest: every hard case and a million random arguments of each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/support/trig_cases.h"
#include "tests/unit/trig_oracle.h"

namespace {

// The cases whose bits differ from the oracle's, checked on every core.
std::vector<std::string> Mismatches(const std::vector<TrigCase>& cases) {
    return CheckInParallel(cases.size(), [&cases](std::uint64_t begin, std::uint64_t end, std::vector<std::string>* out) {
        for (std::uint64_t i = begin; i < end; ++i) {
            const TrigCase& c = cases[i];
            const double got = TrigEvaluate(c.function, c.x);
            const double want = Oracle(c.function, c.x);
            if (Bits(got) != Bits(want)) {
                char line[128];
                std::snprintf(line, sizeof line, "%c(%.17g) = %.17g, correctly rounded %.17g", c.function, c.x, got,
                              want);
                out->push_back(line);
            }
        }
    });
}

// A double of random sign and mantissa, its exponent drawn from [low, high].
double RandomDouble(std::mt19937_64& bits, int low, int high) {
    const std::uint64_t r = bits();
    const double mantissa = 1.0 + static_cast<double>(r >> 12) * std::ldexp(1.0, -52);
    const int exponent = low + static_cast<int>((r & 0x7FF) % static_cast<unsigned>(high - low + 1));
    const double v = std::ldexp(mantissa, exponent);
    return (bits() & 1) ? -v : v;
}

}  // namespace

TEST(TrigOracle, NinetyDegreesGivesTheTrueCosineNotTheX87s) {
    const double x = DegreesArgument(90.0f);
    EXPECT_EQ(x, 1.5707963267948966);
    EXPECT_EQ(fCos(x), 6.123233995736766e-17);
    EXPECT_EQ(static_cast<float>(fCos(x)), 6.12323426e-17f);
    EXPECT_EQ(fSin(x), 1.0);
    EXPECT_EQ(fAsin(1.0), 1.5707963267948966);
    EXPECT_EQ(Bits(fSin(-0.0)), Bits(-0.0));
    EXPECT_EQ(Bits(fAsin(-0.0)), Bits(-0.0));
    EXPECT_EQ(fSin(std::ldexp(1.0, -1074)), std::ldexp(1.0, -1074));
    EXPECT_TRUE(std::isnan(fAsin(1.0 + std::ldexp(1.0, -52))));
    EXPECT_TRUE(std::isnan(fCos(INFINITY)));
}

TEST(TrigOracle, TableLineHoldsBitsAndTheFloatAsTheTraceWritesIt) {
    EXPECT_EQ(TrigCaseLine({'c', 1.5707963267948966}), "c 3ff921fb54442d18 3c91a62633145c07 6.12323426e-17");
    EXPECT_EQ(TrigCaseLine({'a', 0.5}), "a 3fe0000000000000 3fe0c152382d7366 0.52359879");
}

TEST(TrigOracle, HardCasesAreCorrectlyRounded) {
    const std::vector<TrigCase> cases = TrigHardCases();
    EXPECT_GT(cases.size(), 500000u);
    ExpectNoLines(Mismatches(cases));
}

TEST(TrigOracle, RandomArgumentsAreCorrectlyRounded) {
    std::mt19937_64 bits(20240518);
    std::vector<TrigCase> cases;
    const int perFunction = 1000000;
    for (int i = 0; i < perFunction; ++i) {
        // Half the view's own arguments, half any double up to 2^30.
        const double x = i % 2 == 0 ? DegreesArgument(static_cast<float>(
                                          static_cast<double>(bits() % 24000001) - 12000000.0 +
                                          static_cast<double>(bits() % 1000) / 1000.0))
                                    : RandomDouble(bits, -60, 30);
        cases.push_back({'c', x});
        cases.push_back({'s', x});
        // Arc sine: uniform over [-1, 1] or any size below 1.
        const double a = i % 2 == 0 ? std::ldexp(static_cast<double>(bits() >> 11), -53) * 2.0 - 1.0
                                    : RandomDouble(bits, -60, -1);
        cases.push_back({'a', a});
    }
    ExpectNoLines(Mismatches(cases));
}
