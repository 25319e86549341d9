/*
 * Writes minimal BMP and VRML 1.0 files straight from the arguments, the image as one byte buffer
 * and the model as formatted text. In both writers a file that cannot be created, written or
 * closed is reported as a test failure, and the function returns normally.
 */
#include "tests/support/scene_files.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Stores the lowest byte first: 0x1234 in two bytes becomes 34 12. The caller must have sized the
// buffer already.
void PutLE(std::vector<unsigned char>& out, size_t at, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

void WriteSolidBmp(const std::string& path, int width, int height, unsigned char r,
                   unsigned char g, unsigned char b) {
    // No row padding is added, which is why the width must be a multiple of 4: 4 pixels make 12
    // bytes, already a multiple of 4.
    const unsigned pixelBytes = static_cast<unsigned>(width * height * 3);
    // The vector starts zeroed, so header fields not set below, such as compression, stay 0.
    std::vector<unsigned char> bytes(54 + pixelBytes);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLE(bytes, 2, 54 + pixelBytes, 4);
    PutLE(bytes, 10, 54, 4);
    PutLE(bytes, 14, 40, 4);
    PutLE(bytes, 18, static_cast<unsigned>(width), 4);
    PutLE(bytes, 22, static_cast<unsigned>(height), 4);
    PutLE(bytes, 26, 1, 2);
    PutLE(bytes, 28, 24, 2);
    PutLE(bytes, 34, pixelBytes, 4);
    for (unsigned i = 54; i < bytes.size(); i += 3) {
        // BMP stores each pixel as blue, green, red.
        bytes[i] = b;
        bytes[i + 1] = g;
        bytes[i + 2] = r;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        ADD_FAILURE() << "cannot create " << path;
        return;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) ADD_FAILURE() << "cannot write " << path;
}

void WriteModel(const std::string& path, const std::vector<std::array<float, 3>>& vertices) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        ADD_FAILURE() << "cannot create " << path;
        return;
    }
    std::fprintf(file, "#VRML V1.0 ascii\nSeparator {\nShapeHints {\nvertexOrdering COUNTERCLOCKWISE\n}\n");
    std::fprintf(file, "Coordinate3 {\npoint [\n");
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Nine significant digits are enough for a float to read back unchanged.
        std::fprintf(file, "%.9g %.9g %.9g%s\n", vertices[i][0], vertices[i][1], vertices[i][2],
                     i + 1 < vertices.size() ? "," : "");
    }
    std::fprintf(file, "]\n}\nNormal {\nvector [\n0 0 1\n]\n}\n");
    std::fprintf(file, "TextureCoordinate2 {\npoint [\n0 0\n]\n}\n");
    std::fprintf(file, "Separator {\nTexture2 {\nfilename \"\"\n}\nMaterial {\ndiffuseColor 0.8 0.8 0.8\n}\n");
    std::fprintf(file, "  IndexedFaceSet {\n");
    // Seven vertices give two triangles and leave the last vertex unused; fewer than three still
    // give one triangle.
    const size_t triangles = vertices.size() < 3 ? 1 : vertices.size() / 3;
    for (const char* block : {"coordIndex", "normalIndex", "textureCoordIndex"}) {
        std::fprintf(file, "%s [\n", block);
        for (size_t t = 0; t < triangles; ++t) {
            // Only the coordinate block counts upwards; the others repeat index 0, since the file
            // holds a single normal and texture coordinate.
            const bool coords = block[0] == 'c' && vertices.size() >= 3;
            const size_t a = coords ? 3 * t : 0;
            // For t = 1 the coordinate line is 3, 4, 5, -1, where -1 ends the face.
            std::fprintf(file, "%zu, %zu, %zu, -1,\n", a, coords ? a + 1 : 0, coords ? a + 2 : 0);
        }
        std::fprintf(file, "]\n");
    }
    std::fprintf(file, "}\n}\n}\n");
    // A failed write sets the error flag, which the close then reports with its own.
    const bool written = !std::ferror(file);
    // The close stands first in the condition so that it runs even after a failed write.
    if (std::fclose(file) != 0 || !written) ADD_FAILURE() << "cannot write " << path;
}
