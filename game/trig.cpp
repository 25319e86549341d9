// fCos, fSin and fAsin: a fast double-double path whose result is used only
// when its error bound proves it is the correctly rounded double, and the
// 113-bit path for everything else. Every operation is one IEEE double
// operation (no fused multiply-add, no wider registers), so every build takes
// the same decisions and returns the same bits.
//
// Notation: u = 2^-53, the unit roundoff; each +, -, * and / below rounds to
// nearest with a relative error of at most u. TwoSum and TwoProd are exact.
#include "game/trig.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "game/game.h"

// Where long double is IEEE quad (as on the web build, which has no
// libquadmath), its own functions are the 113-bit path.
#if LDBL_MANT_DIG != 113
#include <quadmath.h>
#endif

namespace {

#if LDBL_MANT_DIG == 113
using Quad = long double;
Quad QuadCosOf(Quad x) { return std::cos(x); }
Quad QuadSinOf(Quad x) { return std::sin(x); }
Quad QuadAsinOf(Quad x) { return std::asin(x); }
#else
using Quad = __float128;
Quad QuadCosOf(Quad x) { return cosq(x); }
Quad QuadSinOf(Quad x) { return sinq(x); }
Quad QuadAsinOf(Quad x) { return asinq(x); }
#endif

// A test build multiplies every bound by 2^12 so that the fall-back runs often.
#ifdef QUIBO_TRIG_LOOSE_BOUND
const double kBoundScale = 0x1p12;
#else
const double kBoundScale = 1.0;
#endif

struct DD {
    double hi;
    double lo;
};

// a + b = hi + lo exactly.
DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a = hi + lo with hi of at most 26 significant bits (Veltkamp).
DD Split(double a) {
    const double c = 134217729.0 * a;
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a * b = hi + lo exactly (Dekker), for the magnitudes met here.
DD TwoProd(double a, double b) {
    const double p = a * b;
    const DD x = Split(a);
    const DD y = Split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// x + kRound - kRound is x rounded to an integer, for |x| < 2^51.
const double kRound = 0x1.8p52;

// pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3 + kHalfPi4 + d, |d| < 2^-159; the first
// three have 33 significant bits, so k times each is exact for |k| < 2^20.
const double kHalfPi1 = 0x1.921fb544p+0;
const double kHalfPi2 = 0x1.0b4611a6p-34;
const double kHalfPi3 = 0x1.3198a2ep-69;
const double kHalfPi4 = 0x1.b839a252049c1p-104;
const double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 = kHalfPiHi + kHalfPiLo within 2^-109.
const double kHalfPiHi = 0x1.921fb54442d18p+0;
const double kHalfPiLo = 0x1.1a62633145c07p-54;

// Below 2^-27 the functions round to their first term: sin x and asin x to x,
// as |x|^3/6 < 2^-54.5 |x| is under half an ulp of x either way, and cos x to 1,
// as x^2/2 < 2^-55 is under half the gap below 1.
const double kTiny = 0x1p-27;
// The fast path's reduction holds for |x| < 2^20: about 6 * 10^7 degrees.
const double kReduceLimit = 0x1p20;

struct Reduced {
    DD r;
    double err;
    int quadrant;
};

// x = k pi/2 + r with k the integer nearest x * 2/pi, |x| < 2^20.
// k: fl(x * kTwoOverPi) is within 2^-52 * 2^19.4 of x * 2/pi, so |r| <= pi/4 + 2^-32.
// x - k kHalfPi1 is exact: k kHalfPi1 has at most 53 bits and lies within a
// factor 2 of x (Sterbenz). k kHalfPi2 and k kHalfPi3 are exact and the two
// TwoSums too; the rounded k kHalfPi4 and the two additions after it err by at
// most 2u (|e2| + |e3| + |p4|) (1 + 2u), the last TwoSum is exact, and the
// piece left out of pi/2 adds |k| 2^-159. err is that sum, with its factor
// doubled to cover the rounding of its own computation.
Reduced Reduce(double x) {
    const double k = (x * kTwoOverPi + kRound) - kRound;
    const DD s2 = TwoSum(x - k * kHalfPi1, -(k * kHalfPi2));
    const DD s3 = TwoSum(s2.hi, -(k * kHalfPi3));
    const double p4 = k * kHalfPi4;
    const DD r = TwoSum(s3.hi, (s2.lo + s3.lo) - p4);
    const double err = (std::fabs(s2.lo) + std::fabs(s3.lo) + std::fabs(p4)) * 0x1p-51 + std::fabs(k) * 0x1p-159;
    return {r, err, static_cast<int>(static_cast<std::int64_t>(k) & 3)};
}

// sin r or cos r for r = rh + rl, 0 <= rh <= pi/4 + 2^-32, |rl| <= u rh, as
// hi + lo within 2^-68 |hi| of the value f.
//
// r = a + t, a = j/256 the nearest, t = th + rl, th = rh - a exact (a
// multiple of 2^-8 and rh within 2^-9 of it), |th| <= 2^-9. With A, B = sin a,
// cos a for the sine and cos a, -sin a for the cosine (table values),
//   f = A cos t + B sin t
//     = A + B th + [Al + Bl th + B rl (1 + qc) - A th rl] + A qc + B th qs
// where qc ~ cos th - 1 and qs ~ sin th / th - 1 (Taylor to th^6). Bounds, in
// units of |f|: |A| <= 2 (for the sine a >= 2|t|, so sin(a + t) >= sin(a)/2;
// the cosine is >= 0.7), |t| <= 1.01, |rl| <= 2^-50.8, |qc| <= 2^-19, |qs| <= 2^-20.6.
// Errors, in units of 2^-72 |f|:
//   A qc: qc has 3 roundings, the product 1: 4u * 2 * 2^-19            8.02
//   B th qs: B th 1, qs 4 (its -1/6 is rounded), product 1: 6u * 2^-20.6  2.02
//   the two last additions to lo, |lo| <= 1.17 * 2^-18                2.34
//   the addition of B th qs; Bl th qs left out                         0.68
//   Taylor remainders, table (2^-107), the rest (all below 2^-80)      0.02
// in all 13.08 * 2^-72 < 2^-68.29; |f| <= |hi| (1 + 2^-17) as |lo| <= 2^-17.8 |hi|.
DD SinCosOfReduced(double rh, double rl, bool cosine) {
    const double j = (rh * 256.0 + kRound) - kRound;
    const TrigSinCos& e = kTrigSinCos[static_cast<int>(j)];
    const double th = rh - j * (1.0 / 256);
    const double ah = cosine ? e.cosHi : e.sinHi;
    const double al = cosine ? e.cosLo : e.sinLo;
    const double bh = cosine ? -e.sinHi : e.cosHi;
    const double bl = cosine ? -e.sinLo : e.cosLo;
    const double u = th * th;
    const double qc = u * (-0.5 + u * (1.0 / 24 - u * (1.0 / 720)));
    const double qs = u * (-1.0 / 6 + u * (1.0 / 120 - u * (1.0 / 5040)));
    const DD p = TwoProd(bh, th);
    const DD s = TwoSum(ah, p.hi);
    const double c = bh * rl;
    const double small = (((s.lo + p.lo) + al) + (bl * th + (c + c * qc))) - (ah * th) * rl;
    const double lo = ((small + al * qc) + p.hi * qs) + ah * qc;
    return {s.hi, lo};
}

const double kSinCosBound = 0x1p-68;

bool SinCosEstimate(double x, bool cosine, TrigEstimate* v) {
    const double ax = std::fabs(x);
    if (!(ax >= kTiny && ax < kReduceLimit)) return false;
    const Reduced red = Reduce(x);
    // cos x is cos r, -sin r, -cos r, sin r and sin x is sin r, cos r, -sin r,
    // -cos r in quadrants 0 to 3.
    const int q = red.quadrant;
    const bool useCos = cosine == (q % 2 == 0);
    bool negate = cosine ? (q == 1 || q == 2) : q >= 2;
    DD r = red.r;
    if (r.hi < 0) {
        r = {-r.hi, -r.lo};
        if (!useCos) negate = !negate;
    }
    const DD f = SinCosOfReduced(r.hi, r.lo, useCos);
    // The reduction's error passes through unscaled: |sin' |, |cos' | <= 1.
    v->hi = negate ? -f.hi : f.hi;
    v->lo = negate ? -f.lo : f.lo;
    v->err = red.err + kSinCosBound * std::fabs(f.hi);
    return true;
}

// The largest argument asin takes directly: the double nearest 1/sqrt(2).
const double kAsinSplit = 0x1.6a09e667f3bcdp-1;

// asin(x_i + h + l) for x_i = i/128 the nearest to x = x_i + h + l, h exact,
// |h| <= 2^-8, |l| <= 2^-52 |x|, with T_k the point's Taylor coefficients:
//   T0 + T1 h + [T0l + T1l h + l (T1 + 2 T2 h + 3 T3 h^2)] + h^2 (T2 + T3 h + ... + T10 h^8)
// as hi + lo within err. T1's first double has 26 bits, so its products with
// the halves of h are exact. The series left after T10 is below 2^-75.3 of
// the value, T0 within 2^-107, T1 within 2^-80 (2^-79.6 of the value). The
// polynomial at the end, by Estrin's scheme: each term T_k h^(k-2) meets at
// most 6 roundings up to k = 5 (the terms after are below 2^-27 of the
// first), so the sum errs by at most 6.1u M, M the point's bound on
// sum |T_k| 2^-8(k-2), rounded up; h^2 and the product add 2u, the addition
// to lo u: 9.1u M h^2 < 2^-49 M h^2. The rest (the 4 T4 h^3 l term left out,
// 2^-77; the roundings of the small terms, 2^-104) leaves the value within
// 2^-74.6 of it in all; err takes 2^-73.
DD AsinNear(double x, double l, double* err) {
    const double i = (x * 128.0 + kRound) - kRound;
    const TrigAsinPoint& p = kTrigAsin[static_cast<int>(i)];
    const double h = x - i * (1.0 / 128);
    const double* t = p.taylor;
    const double h2 = h * h;
    const double h4 = h2 * h2;
    const double poly = h2 * (((t[0] + h * t[1]) + h2 * (t[2] + h * t[3])) +
                              h4 * (((t[4] + h * t[5]) + h2 * (t[6] + h * t[7])) + h4 * t[8]));
    const DD halves = Split(h);
    const DD s = TwoSum(p.asinHi, p.slopeHi * halves.hi);
    const double small = p.asinLo + (p.slopeLo * h + l * (p.slopeHi + h * (2.0 * t[0] + 3.0 * h * t[1])));
    const double lo = ((s.lo + p.slopeHi * halves.lo) + small) + poly;
    *err = 0x1p-49 * p.bound * h2 + 0x1p-73 * std::fabs(s.hi);
    return {s.hi, lo};
}

}  // namespace

// Up to 1/sqrt(2) the table takes |x| directly. Above, asin |x| = pi/2 - 2 asin v
// with v = sqrt((1 - |x|)/2) <= 0.383: 1 - |x| and the halving are exact, and v
// is s + l, s the rounded root, l = (m - s*s)/(2s) one Newton step (m - s*s
// formed exactly: TwoProd, then Sterbenz), within 2^-103 of v relative, which
// the near-point bound covers; its error doubles, and pi/2's 2^-109 and the
// last sums' 2^-106 take 2^-100.
bool AsinEstimate(double x, TrigEstimate* v) {
    const double ax = std::fabs(x);
    if (!(ax >= kTiny && ax <= 1.0)) return false;
    const bool direct = ax <= kAsinSplit;
    double arg = ax;
    double l = 0.0;
    if (!direct) {
        const double m = (1.0 - ax) * 0.5;
        arg = std::sqrt(m);
        const DD q = TwoProd(arg, arg);
        l = m == 0 ? 0.0 : ((m - q.hi) - q.lo) / (2.0 * arg);
    }
    double err;
    const DD a = AsinNear(arg, l, &err);
    DD r = a;
    if (!direct) {
        const DD t = TwoSum(kHalfPiHi, -2.0 * a.hi);
        r = {t.hi, t.lo + (kHalfPiLo - 2.0 * a.lo)};
        err = 2.0 * err + 0x1p-100;
    }
    v->hi = x < 0 ? -r.hi : r.hi;
    v->lo = x < 0 ? -r.lo : r.lo;
    v->err = err;
    return true;
}

bool CosEstimate(double x, TrigEstimate* v) { return SinCosEstimate(x, true, v); }

bool SinEstimate(double x, TrigEstimate* v) { return SinCosEstimate(x, false, v); }

// Every value within err of hi + lo lies between hi + L and hi + U, L and U the
// rounded lo - e and lo + e: e exceeds err by enough to cover the rounding of
// those two (at most u (|lo| + e)). Rounding is monotonic, so when hi + L and
// hi + U round alike, so does every value between them.
bool RoundEstimate(const TrigEstimate& v, double* rounded) {
    const double e = v.err * kBoundScale * (1.0 + 0x1p-40) + std::fabs(v.lo) * 0x1p-50;
    const double down = v.hi + (v.lo - e);
    const double up = v.hi + (v.lo + e);
    if (down != up) return false;
    *rounded = down;
    return true;
}

// The double argument converts to Quad exactly; the 60 extra bits leave a
// result that rounds the wrong way only within about 2^-110 of a halfway point.
double QuadCos(double x) { return static_cast<double>(QuadCosOf(static_cast<Quad>(x))); }

double QuadSin(double x) { return static_cast<double>(QuadSinOf(static_cast<Quad>(x))); }

double QuadAsin(double x) { return static_cast<double>(QuadAsinOf(static_cast<Quad>(x))); }

namespace {

// The fast path's value where its bound decides the rounding, else the fall-back's.
template <bool (*Estimate)(double, TrigEstimate*), double (*FallBack)(double)>
double Rounded(double x) {
    TrigEstimate v;
    double y;
    if (Estimate(x, &v) && RoundEstimate(v, &y)) return y;
    return FallBack(x);
}

}  // namespace

double fCos(double x) { return std::fabs(x) < kTiny ? 1.0 : Rounded<CosEstimate, QuadCos>(x); }

double fSin(double x) { return std::fabs(x) < kTiny ? x : Rounded<SinEstimate, QuadSin>(x); }

double fAsin(double x) { return std::fabs(x) < kTiny ? x : Rounded<AsinEstimate, QuadAsin>(x); }
