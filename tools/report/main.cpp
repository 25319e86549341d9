// quibo-report MODEL.wrl: loads a model as the game does and writes its
// report "Tessora LOG.txt" into the working directory.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "offscreen/offscreen.h"
#include "texture/texture.h"
#include "vrml/vrml.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quibo-report MODEL.wrl\n");
        return 2;
    }
    // The model's textures are uploaded while it loads, so a context must be current.
    OffscreenContext* context = CreateOffscreenContext(64, 64);
    if (!context) {
        std::fprintf(stderr, "quibo-report: no offscreen OpenGL context\n");
        return 1;
    }
    TexInit(100);
    VRMLModel model{};
    VRMLFailure failure;
    if (!VRMLLoad(&model, argv[1], &failure)) {
        std::fprintf(stderr, "quibo-report: cannot open model %s: %s\n", argv[1], failure.reason);
        TexFree();
        DestroyOffscreenContext(context);
        return 1;
    }
    // A model cut short is read as far as it goes, and its report written.
    char note[512];
    VRMLCutNote(note, sizeof note, argv[1], failure.cut, model.objectCount);
    if (note[0] != '\0') std::fprintf(stderr, "quibo-report: %s\n", note);
    VRMLUnreadNote(note, sizeof note, argv[1], failure.unread, model.objectCount);
    if (note[0] != '\0') std::fprintf(stderr, "quibo-report: %s\n", note);
    // A model of no object is reported all the same, and fails the run: the
    // game would draw nothing of it.
    const uint32_t objects = model.objectCount;
    if (objects == 0 && note[0] == '\0') std::fprintf(stderr, "quibo-report: %s: no object in it\n", argv[1]);
    const int written = VRMLLog(&model);
    const int error = errno;
    VRMLFree(&model);
    TexFree();
    DestroyOffscreenContext(context);
    if (!written) {
        std::fprintf(stderr, "quibo-report: cannot write Tessora LOG.txt: %s\n", std::strerror(error));
        return 1;
    }
    return objects == 0 ? 1 : 0;
}
