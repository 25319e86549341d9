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
    // VRMLLoad ends the process silently on a file it cannot open; say why first.
    uint64_t size = 0;
    FILE* probe = OpenRegularFile(argv[1], true, &size);
    if (!probe) {
        std::fprintf(stderr, "quibo-report: cannot open model %s\n", argv[1]);
        return 1;
    }
    std::fclose(probe);
    if (size > kModelSizeLimit) {
        std::fprintf(stderr, "quibo-report: model %s is larger than %zu MB\n", argv[1], kModelSizeLimit >> 20);
        return 1;
    }
    // The model's textures are uploaded while it loads, so a context must be current.
    OffscreenContext* context = CreateOffscreenContext(64, 64);
    if (!context) {
        std::fprintf(stderr, "quibo-report: no offscreen OpenGL context\n");
        return 1;
    }
    TexInit(100);
    VRMLModel model{};
    VRMLLoad(&model, argv[1]);
    const int written = VRMLLog(&model);
    const int error = errno;
    VRMLFree(&model);
    TexFree();
    DestroyOffscreenContext(context);
    if (!written) {
        std::fprintf(stderr, "quibo-report: cannot write Tessora LOG.txt: %s\n", std::strerror(error));
        return 1;
    }
    return 0;
}
