// The replay program's side of the platform seams: a fixed drawing area, no
// window, frames saved to PNG when asked.
#include "tools/replay/replay_host.h"

#include <cerrno>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

#include <png.h>

#include "gl/gl.h"
#include "render/render.h"
#include "shell/platform.h"
#include "shell/timedemo.h"

ReplayHost replayHost;

namespace {

// libpng reports errors by longjmp; kept apart so no C++ object lives in the frame.
int WriteRows(FILE* file, int width, int height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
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

// Writes packed RGB rows, bottom row first as GL reads them, as a PNG with the
// top row first. 1 on success, 0 on failure.
int WritePng(const char* path, int width, int height, const unsigned char* rgbBottomUp) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return 0;
    png_bytep* rows = new png_bytep[height];
    for (int y = 0; y < height; ++y) {
        rows[y] = const_cast<png_bytep>(rgbBottomUp + static_cast<size_t>(height - 1 - y) * width * 3);
    }
    int ok = WriteRows(file, width, height, rows);
    delete[] rows;
    if (std::fclose(file) != 0) ok = 0;
    return ok;
}

}  // namespace

void HostDrawingAreaSize(int* width, int* height) {
    *width = replayHost.options->width;
    *height = replayHost.options->height;
}

void HostPresentFrame() {
    // Nothing to show a timed frame on: it counts once it is drawn whole.
    if (TimedemoRunning()) glFinish();
    const ReplayOptions& options = *replayHost.options;
    for (const FrameSave& save : options.saves) {
        if (save.tick != replayHost.tick) continue;
        std::vector<unsigned char> pixels(static_cast<size_t>(options.width) * options.height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, options.width, options.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        if (!WritePng(save.path.c_str(), options.width, options.height, pixels.data())) {
            std::fprintf(stderr, "quibo-replay: cannot write %s\n", save.path.c_str());
            std::exit(1);
        }
        ++replayHost.savesWritten;
    }
}

void PlatformSetTitle(const char*) {}

// Never shown: the script's ok dismisses the box.
void PlatformShowResults(const char*, const char*) {}

void PlatformShowError(const char* text) {
    std::fprintf(stderr, "quibo-replay: %s\n", text);
}

void PlatformSetDisplayMode(int, int, int) {}
void PlatformShowCursor() {}
void PlatformStopTimer() {}

std::int64_t PlatformClockNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int PlatformShowTimedemoResult(const char* line) {
    if (std::printf("%s\n", line) >= 0 && std::fflush(stdout) == 0) return 1;
    std::fprintf(stderr, "quibo-replay: cannot write the timedemo result: %s\n", std::strerror(errno));
    return 0;
}

void PlatformQuit(int exitCode) {
    replayHost.quit = 1;
    replayHost.exitCode = exitCode;
}
