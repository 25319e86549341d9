// Feeds arbitrary bytes to the BMP reader as a file, through the texture
// table's load into a fixed slot, on a real offscreen context.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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

// The input file, in a directory made for the run and removed when it ends.
struct InputFile {
    std::string dir;
    std::string path;
    InputFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quibo-bmp-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        path = dir + "/input.bmp";
    }
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Ready()) return 0;
    static const InputFile input;
    FILE* file = std::fopen(input.path.c_str(), "wb");
    if (!file) std::abort();
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) std::abort();
    TexLoadAt(input.path.c_str(), kSlot);
    return 0;
}
