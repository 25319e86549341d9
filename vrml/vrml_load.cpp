/*
 * Opens a model file, counts, parses and bounds it; a failed open ends the process.
 */
#include <cstdlib>

#include "vrml/vrml_reader.h"

void VRMLLoad(VRMLModel* model, const char* path) {
    FILE* stream = std::fopen(path, "rt");
    if (!stream) std::exit(1);
    VRMLCount(model, stream);
    VRMLParse(model, stream);
    VRMLBounds(model);
    std::fclose(stream);
}
