// Loads each input as a model file, compiles it into a display list, writes
// its report and frees it: every input must end without a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "offscreen/offscreen.h"
#include "texture/texture.h"
#include "vrml/vrml.h"

namespace {

char workDir[] = "/tmp/quibo-vrml-fuzz-XXXXXX";
char fuzzerDir[4096];

// Removes the run's directory when the fuzzer exits.
void RemoveWorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(workDir, ignored);
}

bool Prepare() {
    if (!mkdtemp(workDir) || !getcwd(fuzzerDir, sizeof fuzzerDir)) return false;
    std::atexit(RemoveWorkDir);
    if (!CreateOffscreenContext(64, 64)) return false;
    TexInit(100);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Prepare();
    if (!ready) std::abort();
    // Texture names in an input resolve in, and the report lands in, a
    // directory of the run's own; the fuzzer reads its corpus from its own.
    if (chdir(workDir) != 0) std::abort();
    FILE* file = std::fopen("input.wrl", "wb");
    if (!file) std::abort();
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) std::abort();
    // Start every input with slot 1 free, so the table never fills.
    texTable.nextTexSlot = 1;
    VRMLModel model{};
    VRMLLoad(&model, "input.wrl");
    VRMLCompile(&model, 1);
    VRMLLog(&model);
    VRMLFree(&model);
    if (chdir(fuzzerDir) != 0) std::abort();
    return 0;
}
