#include "tools/assets/ico_writer.h"

#include "tools/assets/byte_writer.h"

int SaveIco(const std::string& path, const IndexedImage& image) {
    // Sizes of 256 and more do not fit the directory's byte fields; rows of the
    // XOR bitmap are a multiple of 4 bytes only when the width is.
    if (image.width <= 0 || image.width > 255 || image.height <= 0 || image.height > 255 || image.width % 4 != 0) {
        return 0;
    }
    const uint32_t width = image.width, height = image.height;
    const uint32_t maskRow = (width + 31) / 32 * 4;
    const uint32_t imageBytes = 40 + 256 * 4 + width * height + maskRow * height;
    std::vector<uint8_t> out;
    PutU16(out, 0);
    PutU16(out, 1);  // an icon, not a cursor
    PutU16(out, 1);
    PutU8(out, static_cast<uint8_t>(width));
    PutU8(out, static_cast<uint8_t>(height));
    PutU8(out, 0);  // 0 stands for 256 colours
    PutU8(out, 0);
    PutU16(out, 1);
    PutU16(out, 8);
    PutU32(out, imageBytes);
    PutU32(out, 6 + 16);
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height * 2);  // the XOR bitmap and the AND mask together
    PutU16(out, 1);
    PutU16(out, 8);
    PutU32(out, 0);
    PutU32(out, width * height + maskRow * height);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 256);
    PutU32(out, 0);
    for (const auto& colour : image.palette) {
        PutU8(out, colour[2]);
        PutU8(out, colour[1]);
        PutU8(out, colour[0]);
        PutU8(out, 0);
    }
    for (uint32_t row = height; row-- > 0;) {
        for (uint32_t x = 0; x < width; ++x) PutU8(out, image.indices[row * width + x]);
    }
    out.resize(out.size() + maskRow * height, 0);
    return SaveBytes(path, out);
}
