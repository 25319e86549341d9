/*
 * Writes an indexed image through libpng as one byte a pixel plus a palette of 256 colours. The
 * header and palette have to go out before the rows, and every exit after the file is opened
 * closes it again.
 */
#include "tools/assets/palette_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

int SavePalettePng(const std::string& path, const IndexedImage& image) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is also null when png is, so one test covers both failures; the destroy call accepts a
    // null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return 0;
    }
    // libpng reports a write failure by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return 0;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i].red = image.palette[i][0];
        palette[i].green = image.palette[i][1];
        palette[i].blue = image.palette[i][2];
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int row = 0; row < image.height; ++row) {
        png_write_row(png, image.indices.data() + static_cast<size_t>(row) * image.width);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a failure there counts as a failed
    // save.
    return std::fclose(file) == 0 ? 1 : 0;
}
