#pragma once

#include <cstdio>

#include "vrml/vrml_model.h"

// Fills an empty model from a model file; a file that cannot be opened ends
// the process with exit code 1. Textures it names are loaded through TexLoad.
void VRMLLoad(VRMLModel* model, const char* path);
void VRMLCount(VRMLModel* model, FILE* stream);
void VRMLParse(VRMLModel* model, FILE* stream);
