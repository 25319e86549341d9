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

// What the headers say: where the pixels are and how they lie, or why the
// file is refused.
struct BmpLayout {
    uint32_t offset;
    uint32_t width;
    uint32_t height;
    bool topDown;
};

// Compression kinds by their field's value, for the refusal's words. An OS/2
// header of 64 bytes gives 3 and 4 other meanings.
const char* CompressionName(uint32_t compression, uint32_t headerSize) {
    const bool os2 = headerSize == 64;
    switch (compression) {
        case 1: return "RLE8";
        case 2: return "RLE4";
        case 3: return os2 ? "Huffman" : "bit fields";
        case 4: return os2 ? "RLE24" : "JPEG";
        case 5: return "PNG";
        case 6: return "bit fields with alpha";
        default: return nullptr;
    }
}

int RefuseCompression(uint32_t compression, uint32_t headerSize) {
    char reason[sizeof bmpFailure];
    const char* name = CompressionName(compression, headerSize);
    if (name) {
        std::snprintf(reason, sizeof reason, "compressed BMP images are not read (this one is %s); save it uncompressed",
                      name);
    } else {
        std::snprintf(reason, sizeof reason, "compressed BMP images are not read (compression %u); save it uncompressed",
                      compression);
    }
    return Failed(reason);
}

// The info headers a 24-bit image comes with: the oldest (12 bytes, sizes of
// 16 bits, bottom-up only), the common one (40) and its later forms (52, 56,
// 108, 124), and OS/2's second (64).
bool KnownHeader(uint32_t size) {
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

// Reads the headers; 1 with the layout, or 0 with the reason in bmpFailure.
int ReadHeaders(FILE* file, BmpLayout* layout) {
    // The file header, the info header's first 40 bytes and three colour
    // masks behind them: all the fields the reader looks at.
    unsigned char header[kHeaderBytes + 12] = {};
    const size_t got = std::fread(header, 1, sizeof header, file);
    if (got < 18) return Failed("cut short");
    if (header[0] != 'B' || header[1] != 'M') return Failed("not a BMP image (it does not begin with \"BM\")");
    const uint32_t headerSize = ReadU32(header + 14);
    if (!KnownHeader(headerSize)) {
        char reason[sizeof bmpFailure];
        std::snprintf(reason, sizeof reason, "not a BMP header the reader knows (%u bytes)", headerSize);
        return Failed(reason);
    }
    if (got < 14 + (headerSize < 40 ? headerSize : 40)) return Failed("cut short");
    uint32_t headerEnd = 14 + headerSize;
    if (headerSize == 12) {
        if (ReadU16(header + 22) != 1 || ReadU16(header + 24) != 24) return Failed("not a 24-bit BMP image");
        layout->width = ReadU16(header + 18);
        layout->height = ReadU16(header + 20);
        layout->topDown = false;
    } else {
        // A compressed image is named so whatever its depth: a palette image
        // run-length coded is refused for its coding first.
        const uint32_t compression = ReadU32(header + 30);
        const bool bitFields = (compression == 3 || compression == 6) && headerSize != 64;
        if (compression != 0 && !bitFields) return RefuseCompression(compression, headerSize);
        if (ReadU16(header + 26) != 1 || ReadU16(header + 28) != 24) return Failed("not a 24-bit BMP image");
        if (compression == 6) return RefuseCompression(compression, headerSize);
        if (bitFields) {
            // Bit fields: taken where the masks are the plain 8-8-8 ones, as
            // image tools write for a 24-bit image now and then.
            if (headerSize == 40) headerEnd += 12;
            if (got < sizeof header) return Failed("cut short");
            if (ReadU32(header + 54) != 0xFF0000u || ReadU32(header + 58) != 0xFF00u || ReadU32(header + 62) != 0xFFu) {
                return Failed("colour masks other than 8 bits each in order are not read; save it uncompressed");
            }
        }
        const uint32_t width = ReadU32(header + 18);
        if (width & 0x80000000u) return Failed("a negative width");
        const uint32_t heightField = ReadU32(header + 22);
        layout->width = width;
        layout->topDown = heightField & 0x80000000u;
        layout->height = layout->topDown ? 0u - heightField : heightField;
    }
    // Paint programs may put colour masks or a palette between the headers
    // and the pixels; the pixels never start inside the headers.
    const uint32_t offset = ReadU32(header + 10);
    layout->offset = offset < headerEnd ? headerEnd : offset;
    if (layout->width == 0 || layout->height == 0) return Failed("an image of no pixels");
    return 1;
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
    BmpLayout layout{};
    unsigned char* pixels = nullptr;
    if (ReadHeaders(file, &layout)) {
        pixels = ReadPixels(file, fileSize, layout.offset, layout.width, layout.height, layout.topDown);
    }
    std::fclose(file);
    if (!pixels) return 0;
    bmpWidth = layout.width;
    bmpHeight = layout.height;
    SwapRB(pixels, layout.width * layout.height * 3);
    ScaleToPow2(pixels, slot);
    std::free(pixels);
    return 1;
}
