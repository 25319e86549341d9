// Loads each input as the game loads its props (scaled, compiled and drawn
// from the display list), then as the report tool does (loaded and reported):
// every input must end without a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "offscreen/offscreen.h"
#include "render/render.h"
#include "tools/support/temp_dir.h"
#include "texture/texture.h"
#include "vrml/vrml.h"

namespace {

char fuzzerDir[4096];

// The run's own directory, removed when the fuzzer exits.
const std::string& WorkDir() {
    static const TempDir dir("quibo-vrml-fuzz-");
    return dir.path;
}

bool WriteFile(const char* path, const void* data, size_t size) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// A 2 x 2 24-bit BMP: the texture the seeds name ("Tex.bmp", read lower-case),
// so the fuzzer also walks a model whose texture loads.
bool WriteTexture() {
    unsigned char bmp[70] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                             0, 0, 1, 0, 24, 0};
    for (int i = 54; i < 70; ++i) bmp[i] = static_cast<unsigned char>(i * 37);
    return WriteFile("tex.bmp", bmp, sizeof bmp);
}

// The score prop is always this one triangle; the robot prop is the input.
const char kScoreModel[] =
    "#VRML V1.0 ascii\nCoordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\nNormal { vector [ 0 0 1 ] }\n"
    "TextureCoordinate2 { point [ 0 0, 1 0, 0 1 ] }\nIndexedFaceSet {\ncoordIndex [\n0, 1, 2, -1,\n]\n"
    "normalIndex [\n0, 0, 0, -1,\n]\ntextureCoordIndex [\n0, 1, 2, -1,\n]\n}\n";

bool Prepare() {
    if (WorkDir().empty() || !getcwd(fuzzerDir, sizeof fuzzerDir)) return false;
    if (!CreateOffscreenContext(64, 64)) return false;
    TexInit(100);
    if (chdir(WorkDir().c_str()) != 0) return false;
    const bool written = WriteTexture() && WriteFile("score.wrl", kScoreModel, sizeof kScoreModel - 1);
    return chdir(fuzzerDir) == 0 && written;
}

}  // namespace

// The renderer's host: the run's offscreen surface, with nothing to present.
void HostDrawingAreaSize(int* width, int* height) {
    *width = 64;
    *height = 64;
}

void HostPresentFrame() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Prepare();
    if (!ready) std::abort();
    // Texture names in an input resolve in, and the report lands in, a
    // directory of the run's own; the fuzzer reads its corpus from its own.
    if (chdir(WorkDir().c_str()) != 0) std::abort();
    if (!WriteFile("robot.wrl", data, size)) std::abort();
    // Start every input with slot 1 free, so the table never fills.
    texTable.nextTexSlot = 1;
    VRMLFailure failure;
    // The file was just written, so it opens: the one refusal its contents
    // may earn is for the memory a model of its size may not take.
    if (!LoadProps(&failure)) {
        if (std::strcmp(failure.reason, "needs more memory than a model of its size may take") != 0) std::abort();
        if (chdir(fuzzerDir) != 0) std::abort();
        return 0;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCallList(kRobotList);
    glFinish();
    VRMLModel model{};
    if (!VRMLLoad(&model, "robot.wrl", &failure)) std::abort();
    // Only an open brace or bracket can leave a file cut short, and the
    // game's load says what the report tool's says.
    const bool opens = std::memchr(data, '{', size) || std::memchr(data, '[', size);
    if (failure.cut != propLoads[0].cut || (!opens && failure.cut != VRMLCut::NotCut)) std::abort();
    char note[512];
    VRMLCutNote(note, sizeof note, "robot.wrl", failure.cut, model.objectCount);
    if ((note[0] != '\0') != (failure.cut != VRMLCut::NotCut)) std::abort();
    VRMLLog(&model);
    VRMLFree(&model);
    if (chdir(fuzzerDir) != 0) std::abort();
    return 0;
}
