// The model reader's memory against its file's size: files that would make
// it take more than a model of their size may are refused before their
// arrays are made, an allocation that fails is a file that cannot be read,
// and at the size limit the peak stays within the bound whatever the file.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tools/support/temp_dir.h"
#include "vrml/vrml.h"

namespace {

constexpr char kTooMuch[] = "needs more memory than a model of its size may take";
constexpr char kNoMemory[] = "not enough memory";
constexpr char kPools[] = "coordinate3\npoint\n]\nnormal\nvector\n]\ntexturecoordinate2\npoint\n]\n";
// The bound: 8 times the file and 64 KB of arrays, at most 2 GB, with the
// file's text beside them.
constexpr uint64_t kAllowance = uint64_t(64) << 10;
constexpr uint64_t kArraysCap = uint64_t(2) << 30;

class VRMLMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    // head, then count copies of line, then tail, then lines of x up to size
    // bytes: the padding holds nothing the reader counts.
    std::string Write(const char* name, const std::string& head, const std::string& line, uint64_t count,
                      const std::string& tail, uint64_t size) {
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr) << path;
        if (!f) return path;
        uint64_t written = 0;
        auto put = [&](const std::string& text) {
            if (std::fwrite(text.data(), 1, text.size(), f) == text.size()) written += text.size();
        };
        put(head);
        std::string block;
        for (uint64_t i = 0; i < count; i += 4096) {
            const uint64_t n = count - i < 4096 ? count - i : 4096;
            if (block.size() != n * line.size()) {
                block.clear();
                for (uint64_t k = 0; k < n; ++k) block += line;
            }
            put(block);
        }
        put(tail);
        const std::string padding = std::string(254, 'x') + "\n";
        EXPECT_LE(written, size) << path;
        while (written < size) put(size - written >= padding.size() ? padding : std::string(size - written, 'x'));
        EXPECT_EQ(std::fclose(f), 0) << path;
        EXPECT_EQ(written, size) << path;
        return path;
    }

    TempDir temp{"quibo-vrml-memory-"};
    const std::string dir = temp.path;
};

// The reader's worst cases, one a byte: a minus sign in a coordinate index
// block (36 bytes of indices), a comma that three pool lists share (32
// bytes), and the shortest face set line (a 304-byte record in 16 bytes).
struct WorstCase {
    const char* name;
    std::string head;
    std::string line;
    std::string tail;
};

WorstCase Worst(int k) {
    const WorstCase cases[] = {
        {"minus.wrl", std::string(kPools) + " indexedfaceset\ncoordindex\n", std::string(254, '-') + "\n", "]\n"},
        {"commas.wrl", "coordinate3\nnormal\ntexturecoordinate2\npoint vector\n", std::string(254, ',') + "\n", "]\n"},
        {"facesets.wrl", kPools, "xindexedfaceset\n", ""},
    };
    return cases[k];
}

// "loaded" when the model came with the given triangles in its first face
// set, "failed: " and why when the load was refused, else "wrong".
std::string LoadResult(const std::string& path, uint32_t triangles) {
    VRMLModel model{};
    VRMLFailure failure{};
    if (!VRMLLoad(&model, path.c_str(), &failure)) return std::string("failed: ") + failure.reason;
    const bool whole = model.objectCount >= 1 && model.objects[0].triangleCount == triangles;
    VRMLFree(&model);
    return whole ? "loaded" : "wrong";
}

// The same in this (forked) process, which it ends: 0 when loaded, 1 with
// why on stderr when refused, 3 when otherwise.
[[noreturn]] void LoadAndEnd(const std::string& path, uint32_t triangles) {
    const std::string result = LoadResult(path, triangles);
    if (result == "loaded") std::exit(0);
    std::fprintf(stderr, "%s\n", result.c_str());
    std::exit(result.rfind("failed: ", 0) == 0 ? 1 : 3);
}

TEST_F(VRMLMemoryTest, TheFormatsWorstCasesAreRefusedBeforeTheirArraysAreMade) {
    for (int k = 0; k < 3; ++k) {
        const WorstCase c = Worst(k);
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.head, c.line, (uint64_t(1) << 20) / c.line.size(), c.tail,
                                       (uint64_t(1) << 20) + 4096);
        EXPECT_EQ(LoadResult(path, 0), std::string("failed: ") + kTooMuch);
    }
}

// One face set of t triangles takes 560 + 36 t bytes as charged (three
// one-entry pools and the record, with 32 bytes of each array for the
// allocator): at 8 s + 64 KB for a file of s bytes it loads, one byte less
// of the file and it is refused.
TEST_F(VRMLMemoryTest, TheBoundHoldsToTheByte) {
    const uint64_t triangles = 254 * 400;
    const uint64_t charged = 560 + 36 * triangles;
    ASSERT_EQ((charged - kAllowance) % 8, 0u);
    const uint64_t size = (charged - kAllowance) / 8;
    const WorstCase c = Worst(0);
    const std::string fits = Write("fits.wrl", c.head, c.line, triangles / 254, c.tail, size);
    EXPECT_EQ(LoadResult(fits, triangles), "loaded");
    const std::string over = Write("over.wrl", c.head, c.line, triangles / 254, c.tail, size - 1);
    EXPECT_EQ(LoadResult(over, triangles), std::string("failed: ") + kTooMuch);
}

// A size the system keeps of this process, in bytes: field "VmSize" for
// its virtual size now, "VmPeak" for the largest it has been.
uint64_t StatusSize(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    uint64_t kilobytes = 0;
    char line[256];
    const size_t length = std::strlen(field);
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kilobytes = std::strtoull(line + length + 1, nullptr, 10);
            break;
        }
    }
    if (status) std::fclose(status);
    return kilobytes << 10;
}

uint64_t baseline = 0;
uint64_t peakBound = 0;

// The peak the load added, in MB, with the peak resident size; 5 when it
// went past the bound.
void CheckPeak() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const uint64_t added = StatusSize("VmPeak") - baseline;
    std::fprintf(stderr, "peak: %lu MB more, %ld MB resident\n", static_cast<unsigned long>(added >> 20),
                 usage.ru_maxrss >> 10);
    if (added > peakBound) std::_Exit(5);
}

// Loads path in this (forked) process under an address space limit of room
// bytes beyond what the process holds; its peak must stay within bound.
[[noreturn]] void LoadWithin(const std::string& path, uint64_t room, uint64_t bound, uint32_t triangles) {
    baseline = StatusSize("VmSize");
    peakBound = bound;
    const rlimit limit{baseline + room, baseline + room};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(4);
    std::atexit(CheckPeak);
    LoadAndEnd(path, triangles);
}

// At the size limit, with room for 3,000,000 KB (where the reader used to
// fault): each worst case is refused, having taken no more than its text;
// the largest model that fits the 2 GB of arrays loads within 9 times the
// file and 64 KB; with less room than it needs the load fails for want of
// memory, never with a fault. 16 MB is left for the C library's own.
// RLIMIT_AS cannot work under AddressSanitizer, which maps its shadow.
TEST_F(VRMLMemoryTest, AtTheSizeLimitThePeakStaysWithinTheBound) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address space limit cannot hold AddressSanitizer's shadow memory";
#endif
    const uint64_t size = kModelSizeLimit;
    const uint64_t room = uint64_t(3000000) << 10;
    const uint64_t slack = uint64_t(16) << 20;
    for (int k = 0; k < 3; ++k) {
        const WorstCase c = Worst(k);
        SCOPED_TRACE(c.name);
        const uint64_t count = (size - c.head.size() - c.tail.size()) / c.line.size();
        const std::string path = Write(c.name, c.head, c.line, count, c.tail, size);
        EXPECT_EXIT(LoadWithin(path, room, size + slack, 0), ::testing::ExitedWithCode(1),
                    std::string("failed: ") + kTooMuch + "\npeak: ");
        std::filesystem::remove(path);
    }
    // 58,999,882 triangles: 2,123,996,312 bytes of arrays, within 2 GB.
    const WorstCase c = Worst(0);
    const uint32_t triangles = 254 * 232283;
    ASSERT_LE(560 + 36 * uint64_t(triangles), kArraysCap);
    const std::string largest = Write("largest.wrl", c.head, c.line, triangles / 254, c.tail, size);
    const uint64_t bound = 9 * size + kAllowance + slack;
    EXPECT_EXIT(LoadWithin(largest, room, bound, triangles), ::testing::ExitedWithCode(0), "^peak: ");
    for (uint64_t less : {size + (uint64_t(64) << 20), size / 2}) {
        SCOPED_TRACE(less);
        EXPECT_EXIT(LoadWithin(largest, less, bound, triangles), ::testing::ExitedWithCode(1),
                    std::string("failed: ") + kNoMemory + "\npeak: ");
    }
}

}  // namespace
