// Model reading side by side with an older release: tools/bench builds this
// one file against this tree's model reader and against the older one's, and
// runs the two in turn on the same files. It uses only what both readers
// offer (VRMLLoad, VRMLFree and the triangles read).
//   model_side write PATH MIB   a model of at most MIB MiB (and not 0.5 % less);
//                               prints its bytes
//   model_side load PATH LOADS  loads it LOADS times; prints the triangles
//                               read and the fastest load in seconds
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/model_gen.h"
#include "vrml/vrml.h"

namespace {

long FileBytes(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    const long bytes = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    std::fclose(f);
    return bytes;
}

// As many triangles as fill the bytes, from the bytes a triangle of the last
// model written: a few tries, as the index numbers grow with the model.
int Write(const char* path, long mebibytes) {
    const long target = mebibytes << 20;
    uint32_t triangles = 100000;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (WriteBenchModel(path, triangles) != triangles) return 1;
        const long bytes = FileBytes(path);
        if (bytes <= 0) return 1;
        if (bytes <= target && bytes >= target - target / 200) {
            std::printf("%ld\n", bytes);
            return 0;
        }
        triangles = uint32_t(double(target) * 0.997 / (double(bytes) / triangles));
    }
    return 1;
}

int Load(const char* path, long loads) {
    double fastest = 0;
    uint32_t triangles = 0;
    for (long i = 0; i < loads; ++i) {
        VRMLModel model{};
        VRMLFailure failure;
        const auto start = std::chrono::steady_clock::now();
        const int loaded = VRMLLoad(&model, path, &failure);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!loaded) {
            std::fprintf(stderr, "%s: %s\n", path, failure.reason);
            return 1;
        }
        triangles = 0;
        for (uint32_t o = 0; o < model.objectCount; ++o) triangles += model.objects[o].triangleCount;
        VRMLFree(&model);
        if (i == 0 || seconds < fastest) fastest = seconds;
    }
    std::printf("%u %.6f\n", triangles, fastest);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 0;
    if (argc == 4 && count > 0 && std::string(argv[1]) == "write") return Write(argv[2], count);
    if (argc == 4 && count > 0 && std::string(argv[1]) == "load") return Load(argv[2], count);
    std::fprintf(stderr, "usage: model_side write PATH MIB | load PATH LOADS\n");
    return 2;
}
