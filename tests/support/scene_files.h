#pragma once

// Small asset files written by the tests: solid-colour BMPs and one-face-set
// models of given vertices, in a directory of the test's own (a TempDir).
#include <array>
#include <string>
#include <vector>

// A 24-bit BMP of width x height (width a multiple of 4) in one colour.
void WriteSolidBmp(const std::string& path, int width, int height, unsigned char r,
                   unsigned char g, unsigned char b);

// A model whose only face set draws the triangles (0 1 2), (3 4 5), ... of the
// vertices, or one triangle (0 0 0) for a single vertex. Untextured, grey.
void WriteModel(const std::string& path, const std::vector<std::array<float, 3>>& vertices);
