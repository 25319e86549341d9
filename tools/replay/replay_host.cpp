// The replay program's side of the platform seams: a fixed drawing area, no
// window, frames saved to PNG when asked, the results box on stderr.
#include "tools/replay/replay_host.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/gl.h"
#include "render/render_host.h"
#include "shell/platform.h"
#include "tools/replay/png_writer.h"

ReplayHost replayHost;

void HostDrawingAreaSize(int* width, int* height) {
    *width = replayHost.options->width;
    *height = replayHost.options->height;
}

void HostPresentFrame() {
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

// Dismissed at once: the game goes on as after OK.
void PlatformShowResults(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

void PlatformSetDisplayMode(int, int, int) {}
void PlatformShowCursor() {}
void PlatformStopTimer() {}

void PlatformQuit(int exitCode) {
    replayHost.quit = 1;
    replayHost.exitCode = exitCode;
}
