#pragma once

#include <string>

#include "tools/assets/mesh.h"

// The model file text: one Separator with the shared pools, then one Separator
// per face set with its Texture2, Material and IndexedFaceSet, one tuple or
// face a line, a comma behind every tuple but the last.
std::string WrlText(const Mesh& mesh);
