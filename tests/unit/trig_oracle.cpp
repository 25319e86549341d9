/*
 * Judges the game's cosine, sine and arc sine against more precise arithmetic. One path gets the
 * correctly rounded double from MPFR, another measures how far an unrounded estimate lies from the
 * true value. Single arguments are compared bit by bit, first with the 113-bit functions and with
 * MPFR only on disagreement. Long runs are split over threads that collect failure lines, and
 * these become gtest failures at the end.
 */
#include "tests/unit/trig_oracle.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <thread>

#include "game/game.h"
#include "game/trig.h"

std::uint64_t Bits(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

namespace {

int MpfrEvaluate(char function, mpfr_t y, const mpfr_t x, mpfr_rnd_t rnd) {
    return function == 'c' ? mpfr_cos(y, x, rnd) : function == 's' ? mpfr_sin(y, x, rnd) : mpfr_asin(y, x, rnd);
}

}  // namespace

double Oracle(char function, double x) {
    // MPFR significands lie in [1/2, 1), so the smallest subnormal, 2^-1074, has exponent -1073
    // here. mpfr_subnormalize relies on this range.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t mx;
    mpfr_t my;
    mpfr_init2(mx, 53);
    mpfr_init2(my, 53);
    mpfr_set_d(mx, x, MPFR_RNDN);
    const int t = MpfrEvaluate(function, my, mx, MPFR_RNDN);
    // A subnormal result keeps fewer than 53 bits and is rounded a second time; t tells which way
    // the first rounding went, so a tie is not broken wrongly.
    mpfr_subnormalize(my, t, MPFR_RNDN);
    const double y = mpfr_get_d(my, MPFR_RNDN);
    mpfr_clear(mx);
    mpfr_clear(my);
    return y;
}

double EstimateError(char function, double x, double hi, double lo) {
    mpfr_t mx;
    mpfr_t my;
    mpfr_t sum;
    mpfr_inits2(256, mx, my, sum, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(mx, x, MPFR_RNDN);
    MpfrEvaluate(function, my, mx, MPFR_RNDN);
    mpfr_set_d(sum, hi, MPFR_RNDN);
    mpfr_add_d(sum, sum, lo, MPFR_RNDN);
    mpfr_sub(sum, sum, my, MPFR_RNDN);
    const double e = mpfr_get_d(sum, MPFR_RNDN);
    mpfr_clears(mx, my, sum, static_cast<mpfr_ptr>(nullptr));
    return e;
}

TrigPath PathOf(char function, double x) {
    // Below 2^-27 the functions give their first term (x or 1) at once.
    if (std::fabs(x) < 0x1p-27) return kFirstTerm;
    TrigEstimate v;
    double y = 0;
    const bool known = function == 'c' ? CosEstimate(x, &v) : function == 's' ? SinEstimate(x, &v) : AsinEstimate(x, &v);
    // When no estimate was made, the && stops before v is read.
    return known && RoundEstimate(v, &y) ? kFastPath : kFallBack;
}

double Evaluate(char function, double x) { return function == 'c' ? fCos(x) : function == 's' ? fSin(x) : fAsin(x); }

void CheckAgainstQuad(char function, double x, std::vector<std::string>* out, std::uint64_t paths[3]) {
    ++paths[PathOf(function, x)];
    const double got = Evaluate(function, x);
    const double quad = function == 'c' ? QuadCos(x) : function == 's' ? QuadSin(x) : QuadAsin(x);
    // Comparing bits tells -0.0 from 0.0, which == would not.
    if (Bits(got) == Bits(quad)) return;
    const double want = Oracle(function, x);
    if (Bits(got) == Bits(want)) return;
    char line[160];
    std::snprintf(line, sizeof line, "%c(%a) = %a, correctly rounded %a, the 113-bit path %a", function, x, got, want,
                  quad);
    out->push_back(line);
}

std::vector<std::string> CheckInParallel(std::uint64_t count, const SliceCheck& check) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::vector<std::string>> found(threads);
    std::vector<std::thread> workers;
    // Small slices handed out in turn, so a slow stretch does not hold up one thread.
    const std::uint64_t slice = std::max<std::uint64_t>(1, std::min<std::uint64_t>(1 << 16, count / (threads * 16) + 1));
    for (unsigned w = 0; w < threads; ++w) {
        workers.emplace_back([&, w] {
            // With 4 threads and slices of 16, worker 1 takes 16 to 31, then 80 to 95.
            for (std::uint64_t begin = w * slice; begin < count; begin += threads * slice) {
                // Each worker appends only to its own list, so no lock is needed.
                check(begin, std::min(count, begin + slice), &found[w]);
            }
            // MPFR's cached constants can be per thread, so each worker frees its own before
            // ending.
            mpfr_free_cache();
        });
    }
    for (std::thread& t : workers) t.join();
    std::vector<std::string> all;
    for (const auto& f : found) all.insert(all.end(), f.begin(), f.end());
    return all;
}

void ExpectNoLines(const std::vector<std::string>& lines) {
    EXPECT_EQ(lines.size(), 0u);
    // The size check above still reports the full count.
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i) ADD_FAILURE() << lines[i];
}
