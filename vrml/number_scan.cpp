#include "vrml/number_scan.h"

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The quotient below is exact only if double arithmetic is done in double.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double");

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Powers of ten that a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr uint64_t kMaxExactMantissa = 1ull << 53;
constexpr int kMaxDigits = 19;

// Digits beyond the nineteenth are only counted: such a number goes to strtof.
void AddDigit(char c, uint64_t* digits, int* significant) {
    if (*significant < kMaxDigits) *digits = *digits * 10 + static_cast<uint64_t>(c - '0');
    ++*significant;
}

// digits x 10^exponent to the nearest float, or false when that needs strtof.
// Both operands are exact doubles, so the quotient or product is the double
// nearest the decimal; rounding that to float gives the float nearest the
// decimal unless the double lies exactly halfway between two floats (or in
// the subnormal range, where the halfway test does not hold).
bool ExactFloat(uint64_t digits, int exponent, float* value) {
    if (digits >= kMaxExactMantissa || exponent < -kMaxExactPower || exponent > kMaxExactPower) return false;
    const double mantissa = static_cast<double>(digits);
    const double d = exponent < 0 ? mantissa / kPowersOfTen[-exponent] : mantissa * kPowersOfTen[exponent];
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    constexpr uint64_t kBelowFloat = (1ull << 29) - 1;
    constexpr uint64_t kHalfway = 1ull << 28;
    if (d < FLT_MIN || d > FLT_MAX || (bits & kBelowFloat) == kHalfway) return false;
    *value = static_cast<float>(d);
    return true;
}

}  // namespace

NumberScan ScanPlainFloat(const char** text, float* value) {
    const char* p = *text;
    while (IsScanSpace(*p)) ++p;
    const char* start = p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;

    uint64_t digits = 0;
    int significant = 0;
    int exponent = 0;
    bool anyDigit = false;
    for (; IsDigit(*p); ++p) {
        anyDigit = true;
        if (significant != 0 || *p != '0') AddDigit(*p, &digits, &significant);
    }
    if (*p == '.') {
        for (++p; IsDigit(*p); ++p) {
            anyDigit = true;
            if (significant != 0 || *p != '0') AddDigit(*p, &digits, &significant);
            --exponent;
        }
    }
    if (!anyDigit) {
        // A sign, a point or a letter may still begin "inf", "nan" or ".5"-like
        // forms; anything else is no number at all.
        const char c = *start;
        return c == '+' || c == '-' || c == '.' || IsLetter(c) ? NumberScan::Unsure : NumberScan::NoNumber;
    }
    // An exponent, a hex prefix, a second point or a letter: the C library's
    // own scan decides what it takes.
    if (IsLetter(*p) || *p == '.') return NumberScan::Unsure;

    float result = 0.0f;
    if (significant > kMaxDigits || (significant != 0 && !ExactFloat(digits, exponent, &result))) {
        // The number ends on a character that no float continues with, so
        // strtof takes exactly the characters "%f" took; its sign included.
        result = std::strtof(start, nullptr);
    } else if (negative) {
        result = -result;
    }
    *value = result;
    *text = p;
    return NumberScan::Value;
}

NumberScan ScanPlainInt(const char** text, const char* end, int* value) {
    const char* p = *text;
    while (p < end && IsScanSpace(*p)) ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    const char* first = p;
    int result = 0;
    for (; p < end && IsDigit(*p); ++p) {
        // Ten digits may overflow, and what "%d" stores then is the C library's own.
        if (p - first == 9) return NumberScan::Unsure;
        result = result * 10 + (*p - '0');
    }
    if (p == first) return NumberScan::NoNumber;
    *value = negative ? -result : result;
    *text = p;
    return NumberScan::Value;
}
