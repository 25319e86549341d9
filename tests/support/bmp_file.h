#pragma once

// Writes small 24-bit BMP files for the texture tests, with the header
// fields and layout a case needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/support/temp_dir.h"

struct BmpFile {
    uint32_t width = 1;
    int32_t height = 1;  // negative: rows stored top-down
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t offset = 54;  // pixel data offset; a gap before it is filled with 0xEE
    char signature[2] = {'B', 'M'};
    bool padRows = true;  // pad each row to a multiple of 4 bytes
    // The info header's size: 12 is the oldest kind (sizes of 16 bits, no
    // compression field), 40 the common one, 52 to 124 its later forms.
    uint32_t headerSize = 40;
    // Colour masks (red, green, blue) after the 40-byte fields, written when
    // masked is set or the header is large enough to hold them.
    bool masked = false;
    uint32_t masks[3] = {0xFF0000u, 0xFF00u, 0xFFu};
};

// The test picture: pixel (x, y), y counted from the bottom row, in RGB.
inline void TestPixel(uint32_t x, uint32_t y, unsigned char rgb[3]) {
    rgb[0] = static_cast<unsigned char>(x * 7 + y * 3 + 1);
    rgb[1] = static_cast<unsigned char>(x * 13 + 40);
    rgb[2] = static_cast<unsigned char>(y * 29 + 90);
}

// The packed RGB rows, bottom row first, that a reader should hand on.
inline std::vector<unsigned char> TestPicture(uint32_t width, uint32_t height) {
    std::vector<unsigned char> rgb;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            unsigned char p[3];
            TestPixel(x, y, p);
            rgb.insert(rgb.end(), p, p + 3);
        }
    }
    return rgb;
}

inline void PutU16(std::vector<unsigned char>& out, size_t at, uint32_t v) {
    out[at] = static_cast<unsigned char>(v);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
}

inline void PutU32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
    PutU16(out, at, v & 0xFFFF);
    PutU16(out, at + 2, v >> 16);
}

// The whole file; `rows` pixel rows are written (all of them by default), so
// a header may announce more than the file holds.
inline std::vector<unsigned char> BmpBytes(const BmpFile& f, int32_t rows = -1) {
    const uint32_t height = f.height < 0 ? 0u - uint32_t(f.height) : uint32_t(f.height);
    const uint32_t rowBytes = f.width * 3;
    const uint32_t stride = f.padRows ? (rowBytes + 3) / 4 * 4 : rowBytes;
    const uint32_t written = rows < 0 ? height : uint32_t(rows);
    // The headers' end: the masks of a 40-byte header stand behind it, and
    // every field written below lies inside it.
    uint32_t headerEnd = 14 + f.headerSize + (f.headerSize == 40 && f.masked ? 12 : 0);
    const uint32_t fieldsEnd = f.headerSize == 12 ? 26 : f.masked || f.headerSize >= 52 ? 66 : 54;
    if (headerEnd < fieldsEnd) headerEnd = fieldsEnd;
    const uint32_t start = f.offset > headerEnd ? f.offset : headerEnd;
    std::vector<unsigned char> out(start, 0xEE);
    out[0] = static_cast<unsigned char>(f.signature[0]);
    out[1] = static_cast<unsigned char>(f.signature[1]);
    PutU32(out, 2, start + stride * written);
    PutU32(out, 6, 0);
    PutU32(out, 10, f.offset);
    PutU32(out, 14, f.headerSize);
    if (f.headerSize == 12) {
        PutU16(out, 18, f.width);
        PutU16(out, 20, uint32_t(f.height));
        PutU16(out, 22, f.planes);
        PutU16(out, 24, f.bitCount);
    } else {
        PutU32(out, 18, f.width);
        PutU32(out, 22, uint32_t(f.height));
        PutU16(out, 26, f.planes);
        PutU16(out, 28, f.bitCount);
        PutU32(out, 30, f.compression);
        PutU32(out, 34, stride * height);
        for (size_t at = 38; at < 14 + f.headerSize && at < start; ++at) out[at] = 0;
        if (f.masked || f.headerSize >= 52) {
            for (int i = 0; i < 3; ++i) PutU32(out, 54 + 4 * size_t(i), f.masks[i]);
        }
    }
    for (uint32_t row = 0; row < written; ++row) {
        const uint32_t y = f.height < 0 ? height - 1 - row : row;
        for (uint32_t x = 0; x < f.width; ++x) {
            unsigned char p[3];
            TestPixel(x, y, p);
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        out.resize(out.size() + (stride - rowBytes), 0);
    }
    return out;
}

// The test process's own directory for these files.
inline const std::string& TestFileDir() {
    static const TempDir dir("quibo-bmp-");
    return dir.path;
}

// The path of NAME in the test's own directory; fails the test without one.
inline std::string TestFilePath(const std::string& name) {
    if (TestFileDir().empty()) ADD_FAILURE() << "no temporary directory of the test's own";
    return TestFileDir() + "/" + name;
}

// Writes the bytes; a failed open, write or close fails the test.
inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        ADD_FAILURE() << "cannot create " << path;
        return;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) ADD_FAILURE() << "cannot write " << path;
}

// Writes the file into the test's own directory and returns its path.
inline std::string WriteBmp(const std::string& name, const BmpFile& f, int32_t rows = -1) {
    const std::string path = TestFilePath(name + ".bmp");
    WriteBytes(path, BmpBytes(f, rows));
    return path;
}
