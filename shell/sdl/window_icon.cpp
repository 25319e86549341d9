/*
 * Decodes a small PNG into memory as RGBA, wraps the pixels in an SDL surface and sets that as the
 * window's icon. Each failure returns early and leaves the icon as it was.
 */
#include "shell/sdl/window_icon.h"

#include <png.h>

#include <vector>

namespace {

// Window icons are small; a larger picture is not an icon of ours.
constexpr png_uint_32 kMaxIconSide = 256;

}  // namespace

void SetWindowIconFromPng(SDL_Window* window, const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return;
    // Checked before the buffer is allocated, so it never exceeds 256 * 256 * 4 = 262144 bytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide || image.height > kMaxIconSide) {
        png_image_free(&image);
        return;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;

    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // The surface borrows the pixels, so the vector must outlive it.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
