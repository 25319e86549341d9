/*
 * Turns the bytes of a PNG or BMP image into 8-bit RGB with the bottom row first. DecodeImage
 * picks the decoder by the leading bytes, and each decoder passes the header's size through SizeOk
 * before it allocates pixels. PNG rows come from libpng top-down and are flipped. BMP pixels take
 * one of two ways: images of up to 8 bits are gathered as palette indices and coloured at the end,
 * deeper ones are written as colours directly. A result of 0 comes with a reason, and the image is
 * then not to be used.
 */
#include <png.h>

#include <cstring>

#include "tools/model/convert.h"

// A modeller's textures: PNG through libpng, and BMP of every common kind
// (1, 4, 8 bits with a palette, plain or run-length coded; 16, 24, 32 bits,
// plain or with colour masks; any of the headers, top-down or bottom-up).

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of p matters; the caller
// must have checked that the bytes are there.
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint32_t U16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U24(const unsigned char* p) { return U16(p) | uint32_t(p[2]) << 16; }

// Bounds both sides before anything is sized from them: at the limit of 8192 a side, RGB takes
// 8192 * 8192 * 3 bytes, about 201 MB, so the products below stay small in 64 bits. It takes
// 64-bit values so that a caller need not narrow a header field first.
bool SizeOk(uint64_t width, uint64_t height, std::string* reason) {
    if (width == 0 || height == 0) {
        *reason = "an image of no pixels";
        return false;
    }
    if (width > kConvMaxImageSide || height > kConvMaxImageSide) {
        *reason = "larger than " + std::to_string(kConvMaxImageSide) + " pixels a side";
        return false;
    }
    return true;
}

int DecodePng(const std::vector<unsigned char>& bytes, ConvImage* image, std::string* reason) {
    png_image png;
    // libpng's simplified reader wants the struct zeroed, with the version set, before the first
    // call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        *reason = std::string("not a PNG image it can read (") + png.message + ")";
        return 0;
    }
    if (!SizeOk(png.width, png.height, reason)) {
        // After a successful begin the png struct owns libpng's read state, so leaving without
        // finishing the read has to free it.
        png_image_free(&png);
        return 0;
    }
    // Asks libpng to convert whatever the file holds (palette, grey, 16 bits, alpha) to three
    // bytes a pixel, which is what the size of the buffer below counts on.
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> top(size_t(png.width) * png.height * 3);
    // Transparent pixels over white, as most viewers show them.
    png_color white = {255, 255, 255};
    // A row stride of 0 means rows packed without padding, top row first.
    if (!png_image_finish_read(&png, &white, top.data(), 0, nullptr)) {
        *reason = std::string("a damaged PNG image (") + png.message + ")";
        png_image_free(&png);
        return 0;
    }
    image->width = png.width;
    image->height = png.height;
    const size_t row = size_t(png.width) * 3;
    image->rgb.resize(top.size());
    // Row 0 of the file goes to the last row: with a height of 4, rows 0, 1, 2, 3 land at 3, 2, 1,
    // 0.
    for (uint32_t y = 0; y < png.height; ++y) {
        std::memcpy(&image->rgb[size_t(png.height - 1 - y) * row], &top[size_t(y) * row], row);
    }
    return 1;
}

// A colour mask's shift and width, for 16 and 32-bit pixels.
struct Mask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Mask(uint32_t m) : mask(m) {
        if (!m) return;
        // Ends because m is not zero here; a zero mask returned above with bits 0, and Of then
        // gives 0 for that channel.
        while (!(m & 1)) {
            m >>= 1;
            ++shift;
        }
        while (m & 1) {
            m >>= 1;
            ++bits;
        }
    }
    // Fewer than 8 bits are repeated down the byte (5 bits abcde give
    // abcdeabc), so the brightest value is 255.
    unsigned char Of(uint32_t pixel) const {
        if (!bits) return 0;
        const uint32_t v = (pixel & mask) >> shift;
        // Wider channels keep their top 8 bits: a 10-bit value of 1023 is shifted by 2 and gives
        // 255.
        if (bits >= 8) return static_cast<unsigned char>(v >> (bits - 8));
        uint32_t out = 0;
        // For 5 bits, at runs 3, -2: v = 16 gives 16 << 3 | 16 >> 2 = 128 | 4 = 132, and v = 31
        // gives 248 | 7 = 255. A single bit is copied to all eight places.
        for (int at = 8 - bits; at > -bits; at -= bits) out |= at >= 0 ? v << at : v >> -at;
        return static_cast<unsigned char>(out);
    }
};

int DecodeBmp(const std::vector<unsigned char>& b, ConvImage* image, std::string* reason) {
    // The 14-byte file header and the smallest info header, 12 bytes, make 26; the fields up to
    // byte 25 can be read after this.
    if (b.size() < 26) {
        *reason = "cut short";
        return 0;
    }
    const uint32_t headerSize = U32(&b[14]);
    const bool core = headerSize == 12;
    if (headerSize != 12 && headerSize < 40) {
        *reason = "a BMP header of " + std::to_string(headerSize) + " bytes, which it does not know";
        return 0;
    }
    // From 40 bytes on, the fields used below lie at the same places, so 54 bytes are enough
    // whatever longer size the header claims.
    if (b.size() < 14 + uint64_t(headerSize < 40 ? headerSize : 40)) {
        *reason = "cut short";
        return 0;
    }
    // The short header has unsigned 16-bit sides, the others signed 32-bit ones. Held in 64 bits,
    // even the lowest 32-bit height can be negated below without overflow, and SizeOk then refuses
    // it.
    const int64_t width = core ? int64_t(U16(&b[18])) : int64_t(int32_t(U32(&b[18])));
    const int64_t heightField = core ? int64_t(U16(&b[20])) : int64_t(int32_t(U32(&b[22])));
    const uint32_t bits = core ? U16(&b[24]) : U16(&b[28]);
    const uint32_t compression = core ? 0 : U32(&b[30]);
    const bool topDown = heightField < 0;
    const int64_t height = topDown ? -heightField : heightField;
    if (width < 0) {
        *reason = "a negative width";
        return 0;
    }
    if (!SizeOk(uint64_t(width), uint64_t(height), reason)) return 0;
    const bool rle = compression == 1 || compression == 2;
    if (!(compression == 0 || compression == 3 || compression == 6 || (compression == 1 && bits == 8) ||
          (compression == 2 && bits == 4))) {
        *reason = "a compression kind (" + std::to_string(compression) + ") it does not read";
        return 0;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        *reason = std::to_string(bits) + " bits a pixel";
        return 0;
    }
    // The palette, or the colour masks.
    std::vector<std::array<unsigned char, 3>> palette;
    // With a 40-byte header the three masks follow it and push the palette 12 bytes on; a longer
    // header holds them within its own size.
    const size_t paletteAt = 14 + headerSize + (headerSize == 40 && (compression == 3 || compression == 6) ? 12 : 0);
    if (bits <= 8) {
        const size_t entry = core ? 3 : 4;
        uint32_t count = core ? 0 : U32(&b[46]);
        // A count of 0 stands for the full palette, and a count beyond what the index can reach is
        // cut: at 4 bits, 0 and 300 both become 16.
        if (count == 0 || count > (1u << bits)) count = 1u << bits;
        // Entries are stored blue, green, red. A palette cut off by the end of the file is filled
        // up with black, so an index of any value finds an entry in the final lookup.
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = paletteAt + i * entry;
            if (at + 3 > b.size()) break;
            palette.push_back({b[at + 2], b[at + 1], b[at]});
        }
        while (palette.size() < (1u << bits)) palette.push_back({0, 0, 0});
    }
    // The layouts when the file gives no masks: 5 bits a channel at 16 bits, 8 a channel at 32.
    uint32_t masks[3] = {bits == 16 ? 0x7C00u : 0xFF0000u, bits == 16 ? 0x3E0u : 0xFF00u, bits == 16 ? 0x1Fu : 0xFFu};
    if (compression == 3 || compression == 6) {
        if (b.size() < 66) {
            *reason = "cut short";
            return 0;
        }
        // Byte 54 is the end of a 40-byte header and also where longer headers keep their masks,
        // so one position serves both.
        for (int i = 0; i < 3; ++i) masks[i] = U32(&b[54 + 4 * size_t(i)]);
    }
    const Mask red(masks[0]), green(masks[1]), blue(masks[2]);
    const uint32_t offset = U32(&b[10]);
    if (offset >= b.size()) {
        *reason = "cut short";
        return 0;
    }
    const size_t w = size_t(width), h = size_t(height);
    // Indices (palette images) or colours, in file row order first.
    std::vector<uint8_t> index(bits <= 8 ? w * h : 0, 0);
    image->width = uint32_t(w);
    image->height = uint32_t(h);
    image->rgb.assign(w * h * 3, 0);
    if (rle) {
        if (topDown) {
            *reason = "a top-down run-length image";
            return 0;
        }
        // Run-length data are pairs of bytes, with y counted from the bottom row as in the result,
        // so no flip is needed. Pixels that the stream skips or ends before keep index 0.
        size_t at = offset, x = 0, y = 0;
        while (at + 1 < b.size() && y < h) {
            const uint32_t count = b[at], value = b[at + 1];
            at += 2;
            if (count > 0) {
                // A run stops at the row's edge and does not wrap. At 4 bits its two halves
                // alternate: count 5 with value 0x12 gives 1, 2, 1, 2, 1.
                for (uint32_t i = 0; i < count && x < w; ++i, ++x) {
                    index[y * w + x] = uint8_t(bits == 8 ? value : (i % 2 ? value & 15 : value >> 4));
                }
            } else if (value == 0) {
                x = 0;
                ++y;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                if (at + 1 >= b.size()) break;
                // A jump right and up without drawing. x may pass the row's edge here; the loops
                // that draw test x < w, and the outer loop tests y.
                x += b[at];
                y += b[at + 1];
                at += 2;
            } else {
                const size_t bytes = bits == 8 ? value : (value + 1) / 2;
                for (uint32_t i = 0; i < value && x < w; ++i, ++x) {
                    const size_t byteAt = at + (bits == 8 ? i : i / 2);
                    if (byteAt >= b.size()) break;
                    index[y * w + x] = uint8_t(bits == 8 ? b[byteAt] : (i % 2 ? b[byteAt] & 15 : b[byteAt] >> 4));
                }
                // Literal pixels are padded to an even number of bytes: 5 pixels at 4 bits take 3
                // bytes, so at moves 4. It moves by the whole length even where pixels were cut at
                // the edge, which keeps the next pair in step.
                at += (bytes + 1) & ~size_t(1);
            }
        }
    } else {
        // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
        // bytes.
        const size_t stride = (w * bits + 31) / 32 * 4;
        // The last row need not have its padding, so only its pixel bytes are asked for. This one
        // test covers the reads in the loops below.
        if (offset + stride * (h - 1) + (w * bits + 7) / 8 > b.size()) {
            *reason = "cut short";
            return 0;
        }
        for (size_t row = 0; row < h; ++row) {
            const unsigned char* p = &b[offset + row * stride];
            const size_t y = topDown ? h - 1 - row : row;
            for (size_t x = 0; x < w; ++x) {
                unsigned char* out = &image->rgb[(y * w + x) * 3];
                if (bits <= 8) {
                    const size_t bit = x * bits;
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0; at 1 bit, x = 10 reads byte 1 shifted by 5.
                    index[y * w + x] = uint8_t((p[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1));
                } else if (bits == 24 && compression == 0) {
                    out[0] = p[x * 3 + 2];
                    out[1] = p[x * 3 + 1];
                    out[2] = p[x * 3];
                } else {
                    const uint32_t pixel = bits == 16 ? U16(p + x * 2) : bits == 24 ? U24(p + x * 3) : U32(p + x * 4);
                    out[0] = red.Of(pixel);
                    out[1] = green.Of(pixel);
                    out[2] = blue.Of(pixel);
                }
            }
        }
    }
    if (bits <= 8) {
        // Both the run-length and the plain branch end here; the palette was filled to 1 << bits
        // entries, so the lookup stays inside it.
        for (size_t i = 0; i < w * h; ++i) std::memcpy(&image->rgb[i * 3], palette[index[i]].data(), 3);
    }
    return 1;
}

}  // namespace

int DecodeImage(const std::vector<unsigned char>& bytes, ConvImage* image, std::string* reason) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature decides, not a file name, so a PNG named .bmp is still read as PNG.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return DecodePng(bytes, image, reason);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, image, reason);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        *reason = "JPEG images are not read; save it as PNG or BMP";
    } else {
        *reason = "neither a PNG nor a BMP image; save it as one of those";
    }
    return 0;
}
