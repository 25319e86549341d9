// The game's cosine, sine and arc sine against MPFR, which rounds correctly
// to nearest: every hard case and a million random arguments of each.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "tests/unit/trig_cases.h"

namespace {

std::uint64_t Bits(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The correctly rounded double, subnormal results included.
double Oracle(char function, double x) {
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t mx;
    mpfr_t my;
    mpfr_init2(mx, 53);
    mpfr_init2(my, 53);
    mpfr_set_d(mx, x, MPFR_RNDN);
    int t = function == 'c' ? mpfr_cos(my, mx, MPFR_RNDN)
            : function == 's' ? mpfr_sin(my, mx, MPFR_RNDN)
                              : mpfr_asin(my, mx, MPFR_RNDN);
    mpfr_subnormalize(my, t, MPFR_RNDN);
    const double y = mpfr_get_d(my, MPFR_RNDN);
    mpfr_clear(mx);
    mpfr_clear(my);
    return y;
}

// The cases whose bits differ from the oracle's, checked on every core.
std::vector<std::string> Mismatches(const std::vector<TrigCase>& cases) {
    unsigned threads = std::thread::hardware_concurrency();
    if (threads == 0) threads = 1;
    std::vector<std::vector<std::string>> found(threads);
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w) {
        workers.emplace_back([&cases, &found, w, threads] {
            for (std::size_t i = w; i < cases.size(); i += threads) {
                const TrigCase& c = cases[i];
                const double got = TrigEvaluate(c.function, c.x);
                const double want = Oracle(c.function, c.x);
                if (Bits(got) != Bits(want)) {
                    char line[128];
                    std::snprintf(line, sizeof line, "%c(%.17g) = %.17g, correctly rounded %.17g", c.function, c.x,
                                  got, want);
                    found[w].push_back(line);
                }
            }
            mpfr_free_cache();
        });
    }
    for (std::thread& t : workers) t.join();
    std::vector<std::string> all;
    for (const auto& f : found) all.insert(all.end(), f.begin(), f.end());
    return all;
}

void ExpectNone(const std::vector<std::string>& mismatches) {
    EXPECT_EQ(mismatches.size(), 0u);
    for (std::size_t i = 0; i < mismatches.size() && i < 20; ++i) ADD_FAILURE() << mismatches[i];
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
    ExpectNone(Mismatches(cases));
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
    ExpectNone(Mismatches(cases));
}
