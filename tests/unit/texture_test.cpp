// Texture module parts that need no GL: the byte swap, the size rule and the
// files the reader refuses before any pixel reaches the rescaler.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/bmp_file.h"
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
    // With the reason a program tells the player.
    void ExpectRefused(const std::string& path, const char* what, const char* reason) {
        bmpFailure[0] = '\0';
        EXPECT_EQ(LoadBMP(path.c_str(), 1), 0) << what;
        EXPECT_EQ(bmpWidth, 7u) << what;
        EXPECT_EQ(bmpHeight, 9u) << what;
        EXPECT_STREQ(bmpFailure, reason) << what;
    }
};

TEST_F(LoadBMPRefusal, MissingFile) {
    ExpectRefused(TestFilePath("no_such_file.bmp"), "missing", "No such file or directory");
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
        ExpectRefused(WriteBmp("refused_format", f), c.what, "not a 24-bit BMP image");
    }
}

TEST_F(LoadBMPRefusal, ZeroAndOverflowingSizes) {
    const struct {
        uint32_t width;
        int32_t height;
        const char* what;
        const char* reason;
    } cases[] = {{0, 4, "zero width", "an image of no pixels"},
                 {4, 0, "zero height", "an image of no pixels"},
                 {0x10000, 0x10000, "3 * 2^32 bytes", "too large"},
                 {0x55555556, 1, "row of 2^32 + 2 bytes", "too large"},
                 {0xFFFFFFFF, 1, "negative width", "a negative width"},
                 {1, INT32_MIN, "most negative height", "too large"}};
    for (const auto& c : cases) {
        BmpFile f;
        f.width = c.width;
        f.height = c.height;
        ExpectRefused(WriteBmp("refused_size", f, 0), c.what, c.reason);
    }
}

// 3 x 4294585176 x 1431783150 is 2^64 + 201584: a size that wraps to a small
// buffer, with a file long enough to pass the length check and overfill it.
// Its width is negative as the field is signed, and refused as that first.
TEST_F(LoadBMPRefusal, SizeWrappingPast64Bits) {
    BmpFile f;
    f.width = 4294585176u;
    f.height = 1431783150;
    std::vector<unsigned char> bytes = BmpBytes(f, 0);
    bytes.resize(bytes.size() + 201584 + 4096, 0x5A);
    const std::string path = TestFilePath("wrapping_size.bmp");
    WriteBytes(path, bytes);
    ExpectRefused(path, "wrapping size", "a negative width");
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
        ExpectRefused(path, c.what, "cut short");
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
    ExpectRefused(path, "offset 60", "cut short");
}

// Only a regular file is an image: whatever else a name points at is refused
// like a missing file, and a pipe nobody writes must not hold the reader (the
// alarm ends the test if it does).
TEST_F(LoadBMPRefusal, NamesThatAreNoRegularFile) {
    const std::string fifo = TestFilePath("fifo.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string directory = TestFilePath("directory.bmp");
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    const std::string socketPath = TestFilePath("socket.bmp");
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 1), 0);
    const struct {
        std::string path;
        const char* what;
        const char* reason;
    } cases[] = {{fifo, "FIFO", "not a regular file"},
                 {directory, "directory", "not a regular file"},
                 {socketPath, "socket", "not a regular file"},
                 {"/dev/zero", "device", "not a regular file"}};
    alarm(20);
    for (const auto& c : cases) ExpectRefused(c.path, c.what, c.reason);
    alarm(0);
    close(listening);
}

// Pixels that fit 32 bits but whose 6-byte-a-pixel copy in GLU would not: a
// sparse file long enough for every row, so only the size rule can refuse
// it. In a child process, whose peak memory shows whether the 2 GiB (or
// 1 GiB) of pixels were ever taken and read.
TEST_F(LoadBMPRefusal, ImagesTooLargeForTheRescalerWithoutAllocating) {
    const struct {
        uint32_t width;
        int32_t height;
        const char* what;
    } cases[] = {{4, 178956971, "4 x 178956971, 2 GiB of pixels"},
                 {4, 89478486, "4 x 89478486, one row past the rescaler's limit"},
                 {89478486, -4, "89478486 x 4, top-down"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BmpFile f;
        f.width = c.width;
        f.height = c.height;
        const std::string path = WriteBmp("too_large", f, 0);
        const uint64_t rows = c.height < 0 ? uint64_t(-int64_t(c.height)) : uint64_t(c.height);
        const uint64_t stride = (uint64_t(c.width) * 3 + 3) / 4 * 4;
        ASSERT_EQ(truncate(path.c_str(), off_t(54 + stride * rows)), 0);
        EXPECT_EXIT(
            {
                rusage before{};
                getrusage(RUSAGE_SELF, &before);
                const int loaded = LoadBMP(path.c_str(), 1);
                rusage after{};
                getrusage(RUSAGE_SELF, &after);
                // ru_maxrss is in KB: less than 64 MB more at the peak.
                const bool small = after.ru_maxrss - before.ru_maxrss < 64 * 1024;
                std::_Exit(loaded == 0 && bmpWidth == 7 && small ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        ASSERT_EQ(std::remove(path.c_str()), 0);
    }
}
