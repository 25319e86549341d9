/*
 * Assembles the whole BMP in memory and saves it with one SaveBytes call, so a rejected image
 * touches no file.
 */
#include "tools/assets/bmp_writer.h"

#include "tools/assets/byte_writer.h"

int SaveBmp24(const std::string& path, const Image& image) {
    // A row is width * 3 bytes, a multiple of 4 just when the width is.
    if (image.width <= 0 || image.height <= 0 || image.width % 4 != 0) return 0;
    uint32_t pixelBytes = static_cast<uint32_t>(image.width) * image.height * 3;
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    PutU8(out, 'B');
    PutU8(out, 'M');
    PutU32(out, 54 + pixelBytes);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(image.width));
    PutU32(out, static_cast<uint32_t>(image.height));
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, pixelBytes);
    PutU32(out, 2835);  // 72 dots per inch
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    // Image has red first, BMP blue first; the rows are already bottom-up, as the positive height
    // declares.
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
        PutU8(out, image.rgb[i + 2]);
        PutU8(out, image.rgb[i + 1]);
        PutU8(out, image.rgb[i]);
    }
    return SaveBytes(path, out);
}
