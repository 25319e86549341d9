// The notices' reference picture for the tests, drawn from the program's own
// font and layout: reads a PNG of the drawing area's size (the replay tool's
// frame, or the window's own picture), paints the notices of the state named
// over it, black box and white letters, and writes the result as a PNG.
//
//   linux_notice_reference IN.png OUT.png FULLSCREEN PAUSED CAUGHT TITLE [RECORDING-ERROR]
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/sdl/sdl_notice.h"

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: linux_notice_reference IN.png OUT.png FULLSCREEN PAUSED CAUGHT TITLE [ERROR]\n");
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 1;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    NoticeState state;
    state.fullScreen = std::atoi(argv[3]);
    state.paused = std::atoi(argv[4]);
    state.caught = std::atoi(argv[5]);
    state.title = argv[6];
    if (argc == 8) state.recordingError = argv[7];
    for (const NoticeRect& rect : NoticeRectsOf(NoticeLinesOf(state), width, height)) {
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 3];
                pixel[0] = pixel[1] = pixel[2] = rect.white ? 255 : 0;
            }
        }
    }
    if (!png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
