#include "texture/texture.h"

#include <cstdio>
#include <cstdlib>


uint32_t bmpWidth = 0;
uint32_t bmpHeight = 0;

namespace {

const uint32_t kHeaderBytes = 54;  // file header (14) + info header (40)

uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// 64-bit positions, so a size check cannot wrap on Windows' 32-bit long.
bool SeekTo(FILE* file, uint64_t position) {
#ifdef _WIN32
    return _fseeki64(file, int64_t(position), SEEK_SET) == 0;
#else
    return fseeko(file, off_t(position), SEEK_SET) == 0;
#endif
}

bool FileSize(FILE* file, uint64_t* size) {
#ifdef _WIN32
    if (_fseeki64(file, 0, SEEK_END) != 0) return false;
    int64_t end = _ftelli64(file);
#else
    if (fseeko(file, 0, SEEK_END) != 0) return false;
    int64_t end = ftello(file);
#endif
    if (end < 0) return false;
    *size = uint64_t(end);
    return true;
}

// Reads the padded rows into a packed buffer, bottom row first whatever the
// file's row order. Null when the file cannot deliver them all.
unsigned char* ReadPixels(FILE* file, uint32_t offset, uint32_t width, uint32_t height, bool topDown) {
    const uint64_t rowBytes = uint64_t(width) * 3;
    const uint64_t stride = (rowBytes + 3) & ~uint64_t(3);
    // Compared before multiplying: a row of up to 2^34 bytes times 2^31 rows
    // wraps even in 64 bits.
    if (rowBytes > UINT32_MAX / height) return nullptr;
    const uint64_t packedBytes = rowBytes * height;
    uint64_t fileSize = 0;
    if (!FileSize(file, &fileSize)) return nullptr;
    // The last row may come without its padding.
    if (uint64_t(offset) + stride * (height - 1) + rowBytes > fileSize) return nullptr;
    if (!SeekTo(file, offset)) return nullptr;
    auto* pixels = static_cast<unsigned char*>(std::malloc(size_t(packedBytes)));
    if (!pixels) return nullptr;
    unsigned char padding[3];
    const size_t padBytes = size_t(stride - rowBytes);
    for (uint32_t row = 0; row < height; ++row) {
        const uint32_t target = topDown ? height - 1 - row : row;
        bool ok = std::fread(pixels + rowBytes * target, 1, size_t(rowBytes), file) == rowBytes;
        if (ok && padBytes && row + 1 < height) ok = std::fread(padding, 1, padBytes, file) == padBytes;
        if (!ok) {
            std::free(pixels);
            return nullptr;
        }
    }
    return pixels;
}

}  // namespace

void SwapRB(unsigned char* buffer, uint32_t length) {
    // A trailing partial group is left alone: nothing past length is touched.
    for (uint64_t i = 0; i + 2 < length; i += 3) {
        unsigned char blue = buffer[i];
        buffer[i] = buffer[i + 2];
        buffer[i + 2] = blue;
    }
}

int LoadBMP(const char* path, int slot) {
    // Read-only: an image the player may read but not write (an installed
    // game's data) must still load.
    FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    unsigned char header[kHeaderBytes];
    if (std::fread(header, 1, kHeaderBytes, file) != kHeaderBytes || ReadU16(header + 26) != 1 ||
        ReadU16(header + 28) != 24) {
        std::fclose(file);
        return 0;
    }
    // Paint programs may put colour masks or a palette between the headers
    // and the pixels; the pixels never start inside the headers.
    uint32_t offset = ReadU32(header + 10);
    if (offset < kHeaderBytes) offset = kHeaderBytes;
    const uint32_t width = ReadU32(header + 18);
    const uint32_t heightField = ReadU32(header + 22);
    const bool topDown = heightField & 0x80000000u;
    const uint32_t height = topDown ? 0u - heightField : heightField;
    unsigned char* pixels = nullptr;
    if (width != 0 && height != 0) pixels = ReadPixels(file, offset, width, height, topDown);
    std::fclose(file);
    if (!pixels) return 0;
    bmpWidth = width;
    bmpHeight = height;
    SwapRB(pixels, width * height * 3);
    ScaleToPow2(pixels, slot);
    std::free(pixels);
    return 1;
}
