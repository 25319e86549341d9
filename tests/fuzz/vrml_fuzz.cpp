// Loads each input as a model file, compiles it into a display list, writes
// its report and frees it: every input must end without a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "offscreen/offscreen.h"
#include "texture/texture.h"
#include "vrml/vrml.h"

namespace {

char workDir[] = "/tmp/quibo-vrml-fuzz-XXXXXX";
char fuzzerDir[4096];

bool Prepare() {
    if (!mkdtemp(workDir) || !getcwd(fuzzerDir, sizeof fuzzerDir)) return false;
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
    std::fwrite(data, 1, size, file);
    std::fclose(file);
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
