#include "texture/texture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/files.h"

uint32_t bmpWidth = 0;
uint32_t bmpHeight = 0;
char bmpFailure[128] = "";

namespace {

const uint32_t kHeaderBytes = 54;  // file header (14) + info header (40)
const uint32_t kMaxPixels = INT32_MAX / 6;

uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

int Failed(const char* reason) {
    std::snprintf(bmpFailure, sizeof bmpFailure, "%s", reason);
    return 0;
}

unsigned char* NoPixels(const char* reason) {
    Failed(reason);
    return nullptr;
}

// Reads the padded rows into a packed buffer, bottom row first whatever the
// file's row order. Null when the file cannot deliver them all, with the
// reason in bmpFailure.
unsigned char* ReadPixels(FILE* file, uint64_t fileSize, uint32_t offset, uint32_t width, uint32_t height,
                          bool topDown) {
    // The rescaler hands the image to GLU, which sizes its 16-bit copy of it,
    // 6 bytes a pixel, as a signed 32-bit int; a larger image would wrap it.
    // Compared as a quotient, as the product may pass even 64 bits.
    if (width > kMaxPixels / height) return NoPixels("too large");
    const uint64_t rowBytes = uint64_t(width) * 3;
    const uint64_t stride = (rowBytes + 3) & ~uint64_t(3);
    const uint64_t packedBytes = rowBytes * height;
    // The last row may come without its padding.
    if (uint64_t(offset) + stride * (height - 1) + rowBytes > fileSize) return NoPixels("cut short");
    if (!SeekRegularFile(file, offset)) return NoPixels("cut short");
    auto* pixels = static_cast<unsigned char*>(std::malloc(size_t(packedBytes)));
    if (!pixels) return NoPixels("out of memory");
    unsigned char padding[3];
    const size_t padBytes = size_t(stride - rowBytes);
    for (uint32_t row = 0; row < height; ++row) {
        const uint32_t target = topDown ? height - 1 - row : row;
        bool ok = std::fread(pixels + rowBytes * target, 1, size_t(rowBytes), file) == rowBytes;
        if (ok && padBytes && row + 1 < height) ok = std::fread(padding, 1, padBytes, file) == padBytes;
        if (!ok) {
            std::free(pixels);
            return NoPixels("cut short");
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
    uint64_t fileSize = 0;
    FILE* file = OpenRegularFile(path, false, &fileSize);
    if (!file) return Failed(errno ? std::strerror(errno) : "not a regular file");
    unsigned char header[kHeaderBytes];
    if (std::fread(header, 1, kHeaderBytes, file) != kHeaderBytes) {
        std::fclose(file);
        return Failed("cut short");
    }
    if (ReadU16(header + 26) != 1 || ReadU16(header + 28) != 24) {
        std::fclose(file);
        return Failed("not a 24-bit BMP image");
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
    if (width != 0 && height != 0) {
        pixels = ReadPixels(file, fileSize, offset, width, height, topDown);
    } else {
        Failed("an image of no pixels");
    }
    std::fclose(file);
    if (!pixels) return 0;
    bmpWidth = width;
    bmpHeight = height;
    SwapRB(pixels, width * height * 3);
    ScaleToPow2(pixels, slot);
    std::free(pixels);
    return 1;
}
