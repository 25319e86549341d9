#pragma once

// What every converter fuzz target checks of a model its reader took: the
// game's reader reads the converted file whole, every face set and triangle
// of it, every point to the bit and every corner on its point, and says
// nothing of it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/model/convert.h"
#include "tools/model/model_write.h"
#include "tools/support/temp_dir.h"
#include "vrml/vrml.h"

inline const std::string& ConvertFuzzDir() {
    static const TempDir dir("quibo-convert-fuzz-");
    if (dir.path.empty()) std::abort();
    return dir.path;
}

inline void CheckConverted(const ConvModel& converted) {
    // Untextured, so the game's reader loads no image and needs no context.
    const std::vector<std::string> names(converted.textures.size(), "");
    const std::string text = ModelText(converted, names);
    const std::string path = ConvertFuzzDir() + "/converted.wrl";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) std::abort();
    VRMLModel model{};
    VRMLFailure failure;
    if (!VRMLLoad(&model, path.c_str(), &failure)) std::abort();
    uint32_t parts = 0;
    uint64_t triangles = 0;
    for (const ConvPart& part : converted.parts) parts += !part.corners.empty();
    for (uint32_t i = 0; i < model.objectCount; ++i) triangles += model.objects[i].triangleCount;
    char note[512];
    VRMLUnreadNote(note, sizeof note, "converted.wrl", failure.unread, model.objectCount);
    if (model.objectCount != parts || triangles != converted.triangles || note[0] != '\0' ||
        failure.cut != VRMLCut::NotCut || model.vertexCount != converted.positions.size() / 3) {
        std::abort();
    }
    // Every point as the converter holds it, and every corner on its point.
    for (uint32_t i = 0; i < model.vertexCount; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (model.vertices[i][c] != converted.positions[size_t(i) * 3 + size_t(c)]) std::abort();
        }
    }
    uint32_t object = 0;
    for (const ConvPart& part : converted.parts) {
        if (part.corners.empty()) continue;
        const VRMLObject& read = model.objects[object++];
        for (size_t k = 0; k < part.corners.size(); ++k) {
            if (uint32_t(read.vertexIndex[k]) != part.corners[k].position) std::abort();
        }
    }
    VRMLFree(&model);
}
