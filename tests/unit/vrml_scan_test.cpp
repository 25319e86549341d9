// The model reader's own number scans against the C library's: every line must
// give the values that sscanf with the same format gives, bit for bit.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vrml/line_scan.h"
#include "vrml/number_scan.h"
#include "vrml/text_scan.h"

namespace {

// A float pattern no scan writes, to tell untouched entries from written ones.
constexpr uint32_t kUntouched = 0x7fc0dead;

// Copies the bytes so that comparisons see the pattern: -0 differs from +0, which == would call
// equal, and a NaN equals itself when its bits match.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

void Poison(float* v, int n) {
    for (int i = 0; i < n; ++i) std::memcpy(&v[i], &kUntouched, sizeof(float));
}

// Compares all three entries, stored or not: both arrays start with the same pattern, so a value
// that only one scanner stores shows up as a difference.
void ExpectTripleLikeSscanf(const std::string& line) {
    float ours[3];
    float theirs[3];
    Poison(ours, 3);
    Poison(theirs, 3);
    char rest[kLineSize];
    // A blank in the format matches any run of white space, even none, so "1-2" gives 1 and then
    // -2.
    std::sscanf(line.c_str(), "%f %f %f%s", &theirs[0], &theirs[1], &theirs[2], rest);
    ScanTriple(line.c_str(), ours);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(ours[i]), Bits(theirs[i])) << "'" << line << "' value " << i;
}

void ExpectPairLikeSscanf(const std::string& line) {
    float ours[2];
    float theirs[2];
    Poison(ours, 2);
    Poison(theirs, 2);
    char rest[kLineSize];
    std::sscanf(line.c_str(), "%f %f%s", &theirs[0], &theirs[1], rest);
    ScanPair(line.c_str(), ours);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Bits(ours[i]), Bits(theirs[i])) << "'" << line << "' value " << i;
}

// The face line scan written with sscanf alone, as the reader first had it.
int IndexLineBySscanf(const char* line, int32_t* indices, uint32_t t, uint32_t capacity) {
    char rest[kLineSize];
    char token[kLineSize];
    std::strncpy(rest, line, kLineSize - 1);
    rest[kLineSize - 1] = '\0';
    // Each turn reads one number and leaves in rest the word after its comma. A '-' in the first
    // position ends the loop, so "1,-2,3,-1," stores just 1. Since c wraps at three, a fourth
    // index replaces the first: "3,4,5,6,-1," ends as 6, 4, 5.
    for (uint32_t c = 0; rest[0] != '-'; ++c) {
        int value = 0;
        // %s skips blanks and then stops at the next one, losing whatever follows: "1, 2, 3, -1,"
        // leaves "2," in token, so 3 is not read.
        const int got = std::sscanf(rest, "%d,%s", &value, token);
        if (got < 1) break;
        if (t < capacity) indices[3 * t + c % 3] = value;
        // No word followed, so rest stays as it is; for "5]" that keeps the bracket for the search
        // below.
        if (got < 2) break;
        std::strcpy(rest, token);
    }
    // Looks only at what the walk left: "0,1,2,-1 ]" gives 0, its bracket having been lost behind
    // the blank.
    return FindText(rest, "]") >= 0;
}

// Writes go to triangle 1 of 2, entries 3 to 5. Entries 0 to 2 must keep their -7, as must those
// the line gives no number for.
void ExpectIndexLineLikeSscanf(const std::string& line) {
    int32_t ours[6] = {-7, -7, -7, -7, -7, -7};
    int32_t theirs[6] = {-7, -7, -7, -7, -7, -7};
    const int ourEnd = ScanIndexLine(line.c_str(), ours, 1, 2);
    const int theirEnd = IndexLineBySscanf(line.c_str(), theirs, 1, 2);
    EXPECT_EQ(ourEnd, theirEnd) << "'" << line << "'";
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ours[i], theirs[i]) << "'" << line << "' entry " << i;
}

// Besides signs, cut-off exponents, infinities, NaNs and hexadecimal, the list has values where
// rounding is close. 16777217 lies halfway between two floats and goes to the even one, 16777216.
// 1.00000005960464477539062 is just under the midpoint of 1 and the next float, and the entry
// after it just over, so they round apart.
const char* const kTrickyNumbers[] = {
    "0", "-0", "+0", "-0.0", "1", "-1", "+1", "1.", ".5", "-.5", "+.5", ".", "-", "+", "-.", "+-1", "--1",
    "0.1", "0.2", "0.3", "1.5", "123.456", "-987.654321", "3.14159265358979323846", "0.000001",
    "1e5", "1E5", "1e+5", "1e-5", "-1.5e-3", "1e", "1e+", "1e-", "e5", ".e5", "1.e5", "2e38", "3.4028235e38",
    "3.4028236e38", "1e39", "-1e39", "1e-38", "1.1754944e-38", "1e-45", "1e-46", "1e-50", "7e-46",
    "inf", "-inf", "INF", "infinity", "Infinity", "in", "nan", "-nan", "NAN", "nan(123)", "na",
    "0x1p3", "0X1P3", "-0x1.8p1", "0x", "0xg", "0x1", "0x.8", "0x1p", "0x1p-", "00x1",
    "16777216", "16777217", "16777218", "16777219", "33554433", "9007199254740993", "123456789012345678901234567890",
    "0.30000001192092896", "1.00000005960464477539062", "1.0000000596046447753906250001",
    "1.00000017881393432617187499", "0.1234567890123456789012", "8.589973e9", "4294967295", "2147483648",
    "0000000000000000000001", "0.00000000000000000000000000000000000001", "1.2.3", "1..2", "1,5", "1-2", "1+2",
    "12abc", "5x", "5i", "5n", "5e5e5", "\xc3\xa9", "5\x80", "]", "-]", "5]", "#", "\"1\"",
};

// The empty separator joins a token to what follows: "1e" before "2.5 -3" becomes "1e2.5 -3",
// which reads as 100, 0.5 and -3.
const char* const kTrickySeparators[] = {" ", "  ", "\t", "\n", "\r\n", ",", " ,", ", ", "]", " ]", "", "\v", "\f", "x"};

TEST(NumberScan, PlainDecimalsGiveStrtofValues) {
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::string token;
        if (random() % 3 == 0) token += random() % 2 ? '-' : '+';
        const int intDigits = static_cast<int>(random() % 12);
        const int fracDigits = static_cast<int>(random() % 14);
        for (int d = 0; d < intDigits; ++d) token += static_cast<char>('0' + random() % 10);
        if (fracDigits > 0 || random() % 2) token += '.';
        for (int d = 0; d < fracDigits; ++d) token += static_cast<char>('0' + random() % 10);
        // With no digit yet the token may be just a sign or a point, which is no number; the 7
        // makes it one.
        if (intDigits + fracDigits == 0) token += '7';
        const std::string line = token + (random() % 2 ? " " : ",");
        const char* p = line.c_str();
        float ours = 0.0f;
        // Unsure would not do here: the plain scan has to settle up to 24 digits itself and leave
        // p on the character after the token.
        ASSERT_EQ(ScanPlainFloat(&p, &ours), NumberScan::Value) << line;
        EXPECT_EQ(p, line.c_str() + token.size()) << line;
        EXPECT_EQ(Bits(ours), Bits(std::strtof(token.c_str(), nullptr))) << token;
    }
}

TEST(NumberScan, NumbersNearHalfwayBetweenFloatsRoundAsStrtof) {
    // Decimals a hair either side of, and exactly at, the midpoint of two floats.
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        // 0x3f800000 is 1.0f and the random part covers the 23 mantissa bits, so low lies from 1
        // up to but not including 2.
        const uint32_t bits = 0x3f800000u + static_cast<uint32_t>(random() % 0x800000u);
        float low;
        std::memcpy(&low, &bits, sizeof low);
        // Exact in double: the midpoint needs only one bit more than a float holds.
        const double mid = (static_cast<double>(low) + static_cast<double>(std::nextafter(low, 2.0f))) / 2.0;
        // Fewer decimals can push the token off the midpoint to either side; 25 print it in full.
        // For low = 1 the midpoint is 1.000000059604644775390625, which %.17f rounds up to
        // 1.00000005960464478 and %.20f down to 1.00000005960464477539.
        for (const char* format : {"%.8f", "%.9f", "%.12f", "%.17f", "%.20f", "%.25f"}) {
            char token[64];
            std::snprintf(token, sizeof token, format, mid);
            const std::string line = std::string(token) + " ";
            const char* p = line.c_str();
            float ours = 0.0f;
            ASSERT_EQ(ScanPlainFloat(&p, &ours), NumberScan::Value) << line;
            EXPECT_EQ(Bits(ours), Bits(std::strtof(token, nullptr))) << token;
        }
    }
}

// 49.8289986 and 49.8290024 are neighbouring floats with the midpoint
// 49.8290004730224609375. Decimals just either side of it that have a double
// of their own round to the midpoint's double, which would round to the even
// float, the upper one, whichever side they lie: each must still give the
// float nearest itself, as strtof gives it.
TEST(NumberScan, DecimalsWhoseDoubleIsAMidpointRoundToTheNearestFloat) {
    float value = 0.0f;
    const char* p = "49.82900047302246 ";
    ASSERT_EQ(ScanPlainFloat(&p, &value), NumberScan::Value);
    EXPECT_EQ(Bits(value), Bits(49.8289986f));
    // The tokens lie on both sides of the midpoint, one with a minus sign; the last is the
    // midpoint itself, a tie that goes to the even, upper float.
    for (const char* token : {"49.82900047302246", "-49.82900047302246", "49.829000473022460", "49.8290004730224",
                              "49.82900047302247", "49.829000473022461", "49.8290004730224609",
                              "49.8290004730224609375"}) {
        const std::string line = std::string(token) + " ";
        p = line.c_str();
        ASSERT_EQ(ScanPlainFloat(&p, &value), NumberScan::Value) << token;
        EXPECT_EQ(Bits(value), Bits(std::strtof(token, nullptr))) << token;
    }
}

// Nine digits fit a 32-bit int whatever they are. Ten may not, and the scan answers Unsure even
// for 1234567890, which would fit.
TEST(NumberScan, IntegersUpToNineDigitsAreRead) {
    const char* p = "  -123456789,";
    int value = 0;
    ASSERT_EQ(ScanPlainInt(&p, p + std::strlen(p), &value), NumberScan::Value);
    EXPECT_EQ(value, -123456789);
    EXPECT_STREQ(p, ",");
    const char* ten = "1234567890,";
    EXPECT_EQ(ScanPlainInt(&ten, ten + std::strlen(ten), &value), NumberScan::Unsure);
    const char* none = "-,";
    EXPECT_EQ(ScanPlainInt(&none, none + std::strlen(none), &value), NumberScan::NoNumber);
}

TEST(ScanTriple, TrickyNumbersReadAsSscanfReadsThem) {
    for (const char* a : kTrickyNumbers) {
        for (const char* separator : kTrickySeparators) {
            for (const char* lead : {"", " ", "\t ", "\n"}) {
                ExpectTripleLikeSscanf(std::string(lead) + a + separator + "2.5 -3");
                ExpectTripleLikeSscanf(std::string(lead) + "1 " + a + separator + "4,\n");
                ExpectTripleLikeSscanf(std::string(lead) + "1 2" + separator + a);
                ExpectPairLikeSscanf(std::string(lead) + a + separator + "0.75\n");
                ExpectPairLikeSscanf(std::string(lead) + "0.25" + separator + a + ",");
            }
        }
    }
}

// sscanf stores nothing for these, so equal entries mean that our scans left the poison in place
// as well.
TEST(ScanTriple, EmptyAndClosingLinesStoreNothing) {
    for (const char* line : {"", "\n", "]", "]\n", " ]", "}", "point [", "\r\n"}) {
        ExpectTripleLikeSscanf(line);
        ExpectPairLikeSscanf(line);
    }
}

// Lines of number-like characters, in every mixture.
std::string RandomNumberLine(std::mt19937& random, const char* alphabet) {
    const size_t size = std::strlen(alphabet);
    std::string line;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) line += alphabet[random() % size];
    return line;
}

TEST(ScanTriple, RandomLinesReadAsSscanfReadsThem) {
    std::mt19937 random(3);
    for (int i = 0; i < 100000; ++i) {
        const std::string line = RandomNumberLine(random, "0123456789000...---+  \t,e]xpinfa\n");
        ExpectTripleLikeSscanf(line);
        ExpectPairLikeSscanf(line);
    }
}

TEST(ScanIndexLine, TrickyFaceLinesReadAsSscanfReadsThem) {
    // For numbers past the int range the expected value is whatever sscanf stores, so the scan is
    // held to the C library's own answer.
    const char* const lines[] = {
        "0,1,2,-1,", "0,1,2,-1,\n", "0,1,2,-1]", "0,1,2,-1,]", "0,1,2,-1 ]", "]", "]\n", " ]", "-1,",
        "3,4,5,6,-1,", "1,2", "1,2,", "1,2,3", "7", "", "\n", "1, 2, 3, -1,", "+1,+2,+3,-1,",
        "2147483647,0,0,-1,", "2147483648,0,0,-1,", "-2147483649,0,0,-1,", "4294967297,1,2,-1,",
        "99999999999999999999,1,2,-1,", "0000000000012,1,2,-1,", "123456789,987654321,1,-1,",
        "1234567890,1,2,-1,", "1,2,3,-1,]x", "1,2,3 -1,", "1,,2,-1,", "1,x,2,-1,", "a,1,2,-1,",
        "1,-2,3,-1,", "\v-5,1,2,-1,", "\r1,2,3,-1,\r\n", "1,2,3,-1,\r\n", "0x1,2,3,-1,", "1e5,2,3,-1,",
        "1.5,2,3,-1,", "1, ]", "1,]", "-", "-]", "5,\t6,7,-1,",
    };
    for (const char* line : lines) ExpectIndexLineLikeSscanf(line);
}

// Full-length lines of many indices, the first of 9 to 11 digits, others
// long among them: the walk that reads such a line once reads it as sscanf does.
TEST(ScanIndexLine, LongLinesOfLongNumbersReadAsSscanfReadsThem) {
    // -9876543210 starts with '-', so nothing is stored and the bracket is looked for in the whole
    // line.
    for (const char* first : {"123456789", "1234567890", "-9876543210", "12345678901"}) {
        // "1" and "4294967296" keep the walk going along the line; "-1" stops it after the first
        // entry, and " 7" after the second, the blank hiding the rest.
        for (const char* other : {"1", "4294967296", "-1", " 7"}) {
            std::string line = std::string(first) + ",";
            while (line.size() < 240) line += std::string(other) + ",";
            // With its ending a line has at most 239 + 11 + 4 = 254 characters.
            for (const char* ending : {"-1,", "-1,]", "5]", ""}) ExpectIndexLineLikeSscanf(line + ending);
        }
    }
}

TEST(ScanIndexLine, RandomFaceLinesReadAsSscanfReadsThem) {
    std::mt19937 random(5);
    for (int i = 0; i < 200000; ++i) {
        std::string line = RandomNumberLine(random, "0123456789,,,,---+ ]\n\tx");
        // Multiplied in 64 bits so that the product does not wrap; it can reach about 12.9 billion
        // or -21.5 billion, beyond int either way.
        if (random() % 4 == 0) line = std::to_string(static_cast<int64_t>(random()) * (random() % 2 ? 3 : -5)) + "," + line;
        ExpectIndexLineLikeSscanf(line);
    }
}

}  // namespace
