/*
 * Saves a bottom-up RGB picture as a PNG. WritePng turns it over through a table of row pointers,
 * without copying pixels, and WriteRows passes that table to libpng. Since WriteRows returns even
 * after a libpng error, WritePng frees the table and closes the file either way.
 */
#include "tools/replay/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

// libpng reports errors by longjmp; kept apart so no C++ object lives in the frame.
int WriteRows(FILE* file, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    // setjmp runs only once info exists; an error in the calls below comes back here and takes the
    // clean-up branch.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 1;
}

}  // namespace

int WritePng(const char* path, int width, int height, const unsigned char* rgbBottomUp) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return 0;
    png_bytep* rows = new png_bytep[height];
    for (int y = 0; y < height; ++y) {
        // With a height of 3, row 0 of the PNG points at source row 2.
        rows[y] = const_cast<png_bytep>(rgbBottomUp + static_cast<size_t>(height - 1 - y) * width * 3);
    }
    int ok = WriteRows(file, width, height, rows);
    delete[] rows;
    if (std::fclose(file) != 0) ok = 0;
    return ok;
}
