#include "game/float_helpers.h"
#include "render/prop_model.h"
#include "render/scene.h"
#include "vrml/vrml_draw.h"
#include "vrml/vrml_reader.h"

VRMLModel propModel;

namespace {

// Loads a model, scales its largest extent to size about its own origin and
// compiles it into list. A model without extent (one vertex) stays as it is.
void CompileProp(const char* path, float size, GLuint list) {
    VRMLLoad(&propModel, path);
    const float largest = fMax(fMax(propModel.sizeX, propModel.sizeY), propModel.sizeZ);
    if (largest != 0.0f) {
        VRMLScale(&propModel, static_cast<float>(static_cast<double>(size) / largest));
    }
    VRMLCompile(&propModel, list);
    VRMLFree(&propModel);
}

}  // namespace

void LoadProps() {
    CompileProp("robot.wrl", 1.7f, 2);
    CompileProp("score.wrl", 0.6f, 3);
}
