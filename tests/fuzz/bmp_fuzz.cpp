// Feeds arbitrary bytes to the BMP reader as a file, through the texture
// table's load into a fixed slot, on a real offscreen context.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "offscreen/offscreen.h"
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

std::string InputPath() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/quibo_bmp_fuzz_" + std::to_string(getpid()) + ".bmp";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Ready()) return 0;
    static const std::string path = InputPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    TexLoadAt(path.c_str(), kSlot);
    return 0;
}
