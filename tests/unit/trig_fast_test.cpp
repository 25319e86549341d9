// The fast path of the game's cosine, sine and arc sine: its tables, its
// error bound against MPFR, and its results on every angle the turns reach
// and on the floats of [-1, 1].
#include <gtest/gtest.h>
#include <mpfr.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/trig.h"
#include "tests/support/trig_cases.h"
#include "tests/unit/trig_oracle.h"

namespace {

// Holds one MPFR number of 300 bits for the length of a scope.
struct Big {
    mpfr_t v;
    Big() { mpfr_init2(v, 300); }
    ~Big() { mpfr_clear(v); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
};

// |hi + lo - exact| <= 2^power |exact|.
bool Within(double hi, double lo, const mpfr_t exact, int power) {
    Big d;
    mpfr_set_d(d.v, hi, MPFR_RNDN);
    mpfr_add_d(d.v, d.v, lo, MPFR_RNDN);
    mpfr_sub(d.v, d.v, exact, MPFR_RNDN);
    mpfr_abs(d.v, d.v, MPFR_RNDN);
    Big limit;
    mpfr_abs(limit.v, exact, MPFR_RNDN);
    mpfr_mul_2si(limit.v, limit.v, power, MPFR_RNDN);
    return mpfr_cmp(d.v, limit.v) <= 0;
}

// The number of significant bits of a double.
int SignificantBits(double v) {
    if (v == 0) return 0;
    std::uint64_t m = Bits(v) & ((std::uint64_t{1} << 52) - 1);
    int bits = 53;
    while (bits > 1 && (m & 1) == 0) {
        m >>= 1;
        --bits;
    }
    return bits;
}

}  // namespace

TEST(TrigTables, SinCosEntriesAreTheNearestPairs) {
    Big a, s, c;
    for (int j = 0; j < 202; ++j) {
        const TrigSinCos& e = kTrigSinCos[j];
        mpfr_set_si(a.v, j, MPFR_RNDN);
        mpfr_div_2ui(a.v, a.v, 8, MPFR_RNDN);
        mpfr_sin(s.v, a.v, MPFR_RNDN);
        mpfr_cos(c.v, a.v, MPFR_RNDN);
        EXPECT_EQ(e.sinHi, mpfr_get_d(s.v, MPFR_RNDN)) << j;
        EXPECT_EQ(e.cosHi, mpfr_get_d(c.v, MPFR_RNDN)) << j;
        EXPECT_TRUE(Within(e.sinHi, e.sinLo, s.v, -107)) << j;
        EXPECT_TRUE(Within(e.cosHi, e.cosLo, c.v, -107)) << j;
    }
}

// The Taylor coefficients from the slope g = (1 - x^2)^-1/2, whose own satisfy
// (k+1) (1 - x^2) g_{k+1} = (2k+1) x g_k + k g_{k-1}; T_k = g_{k-1} / k.
TEST(TrigTables, AsinPointsHoldTheirTaylorSeriesAndBounds) {
    const int terms = 60;
    for (int i = 0; i < 92; ++i) {
        const TrigAsinPoint& p = kTrigAsin[i];
        Big x, w, t, sum, tail, value;
        std::vector<Big> g(terms + 1);
        mpfr_set_si(x.v, i, MPFR_RNDN);
        mpfr_div_2ui(x.v, x.v, 7, MPFR_RNDN);
        mpfr_sqr(w.v, x.v, MPFR_RNDN);
        mpfr_ui_sub(w.v, 1, w.v, MPFR_RNDN);  // 1 - x^2
        mpfr_rec_sqrt(g[0].v, w.v, MPFR_RNDN);
        for (int k = 0; k < terms; ++k) {
            mpfr_mul(t.v, x.v, g[k].v, MPFR_RNDN);
            mpfr_mul_ui(g[k + 1].v, t.v, 2 * k + 1, MPFR_RNDN);
            if (k > 0) {
                mpfr_mul_ui(t.v, g[k - 1].v, k, MPFR_RNDN);
                mpfr_add(g[k + 1].v, g[k + 1].v, t.v, MPFR_RNDN);
            }
            mpfr_div(g[k + 1].v, g[k + 1].v, w.v, MPFR_RNDN);
            mpfr_div_ui(g[k + 1].v, g[k + 1].v, k + 1, MPFR_RNDN);
        }
        mpfr_asin(value.v, x.v, MPFR_RNDN);
        if (i > 0) {
            EXPECT_TRUE(Within(p.asinHi, p.asinLo, value.v, -107)) << i;
        }
        EXPECT_LE(SignificantBits(p.slopeHi), 26) << i;
        EXPECT_TRUE(Within(p.slopeHi, p.slopeLo, g[0].v, -80)) << i;
        mpfr_set_zero(sum.v, 1);
        mpfr_set_zero(tail.v, 1);
        for (int k = 2; k <= terms; ++k) {
            mpfr_div_ui(t.v, g[k - 1].v, k, MPFR_RNDN);  // T_k
            if (k <= 10) {
                EXPECT_EQ(p.taylor[k - 2], mpfr_get_d(t.v, MPFR_RNDN)) << i << " T" << k;
            }
            mpfr_abs(t.v, t.v, MPFR_RNDN);
            if (k <= 10) {
                mpfr_mul_2si(t.v, t.v, -8 * (k - 2), MPFR_RNDN);
                mpfr_add(sum.v, sum.v, t.v, MPFR_RNDN);
            } else {
                mpfr_mul_2si(t.v, t.v, -8 * k, MPFR_RNDN);
                mpfr_add(tail.v, tail.v, t.v, MPFR_RNDN);
            }
        }
        EXPECT_LE(mpfr_cmp_d(sum.v, p.bound), 0) << i;
        // The series left after T10 at |h| = 2^-8, against the smallest value
        // near the point (near 0, against |h| itself).
        if (i > 0) {
            mpfr_sub_d(t.v, x.v, 0x1p-8, MPFR_RNDN);
            mpfr_asin(value.v, t.v, MPFR_RNDN);
        } else {
            mpfr_set_d(value.v, 0x1p-8, MPFR_RNDN);
        }
        mpfr_mul_2si(value.v, value.v, -75, MPFR_RNDN);
        EXPECT_LT(mpfr_cmp(tail.v, value.v), 0) << i;
    }
    mpfr_free_cache();
}

namespace {

bool Estimate(char function, double x, TrigEstimate* v) {
    return function == 'c' ? CosEstimate(x, v) : function == 's' ? SinEstimate(x, v) : AsinEstimate(x, v);
}

// The largest share of its bound that an error reached, per function.
struct WorstShare {
    std::mutex lock;
    double share[3] = {0, 0, 0};
    void Note(char function, double s) {
        std::lock_guard<std::mutex> hold(lock);
        double& w = share[function == 'c' ? 0 : function == 's' ? 1 : 2];
        if (s > w) w = s;
    }
};

// Views of the game's own, random angles up to 2^26 degrees, random doubles
// of every size the reduction takes, and for the arc sine uniform values,
// every size and the last steps below 1.
std::vector<TrigCase> BoundCases() {
    std::vector<TrigCase> cases = TrigHardCases();
    std::mt19937_64 bits(26);
    for (int i = 0; i < 300000; ++i) {
        const double angle = DegreesArgument(static_cast<float>(std::ldexp(static_cast<double>(bits() >> 11), -27)));
        const double any = std::ldexp(1.0 + static_cast<double>(bits() >> 12) * 0x1p-52, -27 + static_cast<int>(bits() % 47));
        for (double x : {angle, any, -any}) {
            cases.push_back({'c', x});
            cases.push_back({'s', x});
        }
        const double uniform = static_cast<double>(bits() >> 11) * 0x1p-53;
        const double small = std::ldexp(1.0 + static_cast<double>(bits() >> 12) * 0x1p-52, -27 + static_cast<int>(bits() % 27));
        const double nearOne = 1.0 - std::ldexp(static_cast<double>(bits() >> 11) * 0x1p-53, -static_cast<int>(bits() % 53));
        for (double a : {uniform, -uniform, small, nearOne, -nearOne}) cases.push_back({'a', a});
    }
    return cases;
}

// How many results each path gave, summed over the threads.
struct PathTally {
    std::atomic<std::uint64_t> paths[3] = {{0}, {0}, {0}};
    void Add(const std::uint64_t p[3]) {
        for (int k = 0; k < 3; ++k) paths[k] += p[k];
    }
    std::uint64_t Total() const { return paths[0] + paths[1] + paths[2]; }
    std::string Text() const {
        char text[160];
        std::snprintf(text, sizeof text, "%llu from the first term, %llu from the fast path, %llu from the fall-back",
                      static_cast<unsigned long long>(paths[0].load()), static_cast<unsigned long long>(paths[1].load()),
                      static_cast<unsigned long long>(paths[2].load()));
        return text;
    }
};

}  // namespace

TEST(TrigBound, FastValuesLieWithinTheirBound) {
    const std::vector<TrigCase> cases = BoundCases();
    WorstShare worst;
    const auto lines = CheckInParallel(cases.size(), [&](std::uint64_t begin, std::uint64_t end, std::vector<std::string>* out) {
        for (std::uint64_t i = begin; i < end; ++i) {
            const TrigCase& c = cases[i];
            TrigEstimate v;
            if (!Estimate(c.function, c.x, &v)) continue;
            const double e = std::fabs(EstimateError(c.function, c.x, v.hi, v.lo));
            worst.Note(c.function, e / v.err);
            if (e > v.err) {
                char line[160];
                std::snprintf(line, sizeof line, "%c(%a): error %a, bound %a", c.function, c.x, e, v.err);
                out->push_back(line);
            }
        }
    });
    ExpectNoLines(lines);
    std::printf("%zu arguments; the largest error was %.3g (cos), %.3g (sin), %.3g (asin) of the bound\n", cases.size(),
                worst.share[0], worst.share[1], worst.share[2]);
}

// viewAngle only grows, by 6 (right) or 354 (left); the forward and side
// offsets 270 and 180 are multiples of 6 too.
TEST(TrigSweep, EverySixDegreeAngleUpTo2To24Degrees) {
    const std::uint64_t count = (1 << 24) / 6 + 1;
    PathTally tally;
    const auto lines = CheckInParallel(count, [&](std::uint64_t begin, std::uint64_t end, std::vector<std::string>* out) {
        std::uint64_t paths[3] = {0, 0, 0};
        for (std::uint64_t m = begin; m < end; ++m) {
            const double x = DegreesArgument(static_cast<float>(6 * m));
            for (char f : {'c', 's'}) {
                ++paths[PathOf(f, x)];
                const double got = Evaluate(f, x);
                const double want = Oracle(f, x);
                if (Bits(got) != Bits(want)) {
                    char line[128];
                    std::snprintf(line, sizeof line, "%c(%u degrees) = %a, correctly rounded %a", f,
                                  static_cast<unsigned>(6 * m), got, want);
                    out->push_back(line);
                }
            }
        }
        tally.Add(paths);
    });
    ExpectNoLines(lines);
    std::printf("%llu angles, cosine and sine: %s\n", static_cast<unsigned long long>(count), tally.Text().c_str());
}

// The float bit patterns first to last, both signs, one in each run of
// stride (at a place in it a fixed scramble of the run's number picks);
// checked against the 113-bit path, counted by path.
std::vector<std::string> CheckFloats(std::uint32_t first, std::uint32_t last, std::uint64_t stride, PathTally* tally) {
    const std::uint64_t half = static_cast<std::uint64_t>(last - first) + 1;
    return CheckInParallel(2 * half / stride, [&](std::uint64_t begin, std::uint64_t end, std::vector<std::string>* out) {
        std::uint64_t paths[3] = {0, 0, 0};
        for (std::uint64_t s = begin; s < end; ++s) {
            const std::uint64_t index = s * stride + (s * 0x9E3779B97F4A7C15u >> 40) % stride;
            const std::uint32_t pattern = static_cast<std::uint32_t>(first + index % half) | (index < half ? 0 : 0x80000000u);
            float f;
            std::memcpy(&f, &pattern, sizeof f);
            CheckAgainstQuad('a', f, out, paths);
        }
        tally->Add(paths);
    });
}

// The floats of [-1, 1]: of those from 2^-27 up, where the fast path works,
// one in 4 (113 million), of those below one in 1024; QUIBO_TRIG_ALL_FLOATS=1
// checks all 2,130,706,434.
TEST(TrigSweep, ArcSineOfTheFloatsOfMinusOneToOne) {
    const char* all = std::getenv("QUIBO_TRIG_ALL_FLOATS");
    const bool every = all && std::strcmp(all, "1") == 0;
    const std::uint32_t small = 0x32000000u;  // 2^-27
    PathTally tally;
    ExpectNoLines(CheckFloats(small, 0x3F800000u, every ? 1 : 4, &tally));
    ExpectNoLines(CheckFloats(0, small - 1, every ? 1 : 1024, &tally));
    std::printf("%llu floats: %s\n", static_cast<unsigned long long>(tally.Total()), tally.Text().c_str());
}
