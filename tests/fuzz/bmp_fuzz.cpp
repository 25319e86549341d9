// Feeds arbitrary bytes to the BMP reader as a file, through the texture
// table's load into a fixed slot, on a real offscreen context.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "offscreen/offscreen.h"
#include "tools/support/temp_dir.h"
#include "texture/texture.h"

namespace {

const int kSlot = 1;

bool Ready() {
    static const bool ready = [] {
        if (!CreateOffscreenContext(16, 16)) return false;
        TexInit(100);
        return true;
    }();
    return ready;
}

// The input file, in a directory made for the run and removed when it ends.
const std::string& InputPath() {
    static const TempDir dir("quibo-bmp-fuzz-");
    static const std::string path = dir.path + "/input.bmp";
    if (dir.path.empty()) std::abort();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Ready()) return 0;
    const std::string& path = InputPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) std::abort();
    TexLoadAt(path.c_str(), kSlot);
    return 0;
}
