#pragma once

#include <cstdint>
#include <string>

// Writes a model file in the subset the reader accepts, with about the given
// number of triangles split into face sets of at most kFaceSetTriangles.
// Returns the number of triangles written, 0 when the file cannot be written.
constexpr uint32_t kFaceSetTriangles = 1000;
uint32_t WriteBenchModel(const std::string& path, uint32_t triangles);
