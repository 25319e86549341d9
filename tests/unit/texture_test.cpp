// Texture module parts that need no GL: the byte swap, the size rule and the
// files the reader refuses before any pixel reaches the rescaler.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/unit/bmp_file.h"
#include "texture/texture.h"

TEST(SwapRB, ExchangesFirstAndThirdByteOfEveryTriple) {
    std::vector<unsigned char> bytes = {0x10, 0x20, 0x30, 1, 2, 3, 0xAA};
    SwapRB(bytes.data(), 6);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0x30, 0x20, 0x10, 3, 2, 1, 0xAA}));
}

TEST(SwapRB, TouchesNothingAtOrPastLength) {
    const struct {
        uint32_t length;
        std::vector<unsigned char> after;
    } cases[] = {{0, {1, 2, 3, 4, 5, 6}}, {2, {1, 2, 3, 4, 5, 6}}, {4, {3, 2, 1, 4, 5, 6}}};
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6};
        SwapRB(bytes.data(), c.length);
        EXPECT_EQ(bytes, c.after) << c.length;
    }
}

TEST(TexPow2Exponent, RoundsUpToPowerOfTwoUpToTheLimit) {
    const struct {
        uint32_t dimension;
        uint32_t size;
    } cases[] = {{1, 1},     {2, 2},     {3, 4},     {64, 64},   {100, 128},
                 {129, 256}, {255, 256}, {256, 256}, {300, 256}, {1024, 256}};
    for (const auto& c : cases) {
        EXPECT_EQ(1u << TexPow2Exponent(c.dimension, 256), c.size) << c.dimension;
    }
}

TEST(TexPow2Exponent, SmallerLimitCapsBothSides) {
    EXPECT_EQ(TexPow2Exponent(100, 64), 6);
    EXPECT_EQ(TexPow2Exponent(60, 64), 6);
    EXPECT_EQ(TexPow2Exponent(64, 64), 6);
    EXPECT_EQ(TexPow2Exponent(33, 64), 6);
    EXPECT_EQ(TexPow2Exponent(32, 64), 5);
}

TEST(TexPow2Exponent, ZeroDimensionGivesOnePixel) { EXPECT_EQ(TexPow2Exponent(0, 256), 0); }

class LoadBMPRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        bmpWidth = 7;
        bmpHeight = 9;
    }
    void ExpectRefused(const std::string& path, const char* what) {
        EXPECT_EQ(LoadBMP(path.c_str(), 1), 0) << what;
        EXPECT_EQ(bmpWidth, 7u) << what;
        EXPECT_EQ(bmpHeight, 9u) << what;
    }
};

TEST_F(LoadBMPRefusal, MissingFile) {
    ExpectRefused(TestFilePath("no_such_file.bmp"), "missing");
}

TEST_F(LoadBMPRefusal, PlanesAndBitDepthOtherThanOneAnd24) {
    const struct {
        uint16_t planes;
        uint16_t bitCount;
        const char* what;
    } cases[] = {{0, 24, "planes 0"}, {2, 24, "planes 2"}, {1, 8, "palette"},
                 {1, 16, "16-bit"},   {1, 32, "32-bit"},   {1, 0, "0-bit"}};
    for (const auto& c : cases) {
        BmpFile f;
        f.width = 4;
        f.height = 4;
        f.planes = c.planes;
        f.bitCount = c.bitCount;
        ExpectRefused(WriteBmp("refused_format", f), c.what);
    }
}

TEST_F(LoadBMPRefusal, ZeroAndOverflowingSizes) {
    const struct {
        uint32_t width;
        int32_t height;
        const char* what;
    } cases[] = {{0, 4, "zero width"},
                 {4, 0, "zero height"},
                 {0x10000, 0x10000, "3 * 2^32 bytes"},
                 {0x55555556, 1, "row of 2^32 + 2 bytes"},
                 {0xFFFFFFFF, 1, "negative width"},
                 {1, INT32_MIN, "most negative height"}};
    for (const auto& c : cases) {
        BmpFile f;
        f.width = c.width;
        f.height = c.height;
        ExpectRefused(WriteBmp("refused_size", f, 0), c.what);
    }
}

// 3 x 4294585176 x 1431783150 is 2^64 + 201584: a size that wraps to a small
// buffer, with a file long enough to pass the length check and overfill it.
TEST_F(LoadBMPRefusal, SizeWrappingPast64Bits) {
    BmpFile f;
    f.width = 4294585176u;
    f.height = 1431783150;
    std::vector<unsigned char> bytes = BmpBytes(f, 0);
    bytes.resize(bytes.size() + 201584 + 4096, 0x5A);
    const std::string path = TestFilePath("wrapping_size.bmp");
    WriteBytes(path, bytes);
    ExpectRefused(path, "wrapping size");
}

TEST_F(LoadBMPRefusal, FilesShorterThanTheirHeaders) {
    BmpFile f;
    f.width = 5;
    f.height = 4;
    const std::vector<unsigned char> whole = BmpBytes(f);
    const struct {
        size_t keep;
        const char* what;
    } cases[] = {{0, "empty"}, {30, "inside the info header"}, {54, "headers only"},
                 {whole.size() - 2, "last row short by one byte"}};
    for (const auto& c : cases) {
        const std::string path = TestFilePath("truncated.bmp");
        WriteBytes(path, std::vector<unsigned char>(whole.begin(), whole.begin() + long(c.keep)));
        ExpectRefused(path, c.what);
    }
}

TEST_F(LoadBMPRefusal, PixelsOffsetPastTheEnd) {
    BmpFile f;
    f.width = 4;
    f.height = 4;
    std::vector<unsigned char> bytes = BmpBytes(f);
    PutU32(bytes, 10, 60);
    const std::string path = TestFilePath("offset_past_end.bmp");
    WriteBytes(path, bytes);
    ExpectRefused(path, "offset 60");
}
