#include "vrml/vrml.h"

#include <cstdio>

namespace {

void Separator(FILE* out) { std::fprintf(out, "\n*******************************************\n"); }

void WriteTriangles(FILE* out, const VRMLObject& object) {
    for (uint32_t j = 0; j < object.triangleCount; ++j) {
        const int32_t* v = object.vertexIndex + 3 * j;
        const int32_t* n = object.normalIndex + 3 * j;
        const int32_t* t = object.texCoordIndex + 3 * j;
        std::fprintf(out, "POINT %d from Vi(%d,%d,%d), Ni(%d,%d,%d), Ti(%d,%d,%d)\n", static_cast<int>(j),
                     v[0], v[1], v[2], n[0], n[1], n[2], t[0], t[1], t[2]);
    }
}

}  // namespace

void VRMLLog(const VRMLModel* model) {
    FILE* out = std::fopen("Tessora LOG.txt", "wt+");
    if (!out) return;
    std::fprintf(out, "Tessora VRML log file report\n");
    std::fprintf(out, "Number of vertices : %d\n", static_cast<int>(model->vertexCount));
    std::fprintf(out, "Number of normals : %d\n", static_cast<int>(model->normalCount));
    std::fprintf(out, "Number of texcoords : %d\n", static_cast<int>(model->texCoordCount));
    std::fprintf(out, "Number of objects : %d\n", static_cast<int>(model->objectCount));
    Separator(out);
    std::fprintf(out, "VERTEX LIST\n");
    for (uint32_t i = 0; i < model->vertexCount; ++i) {
        const float* p = model->vertices[i];
        std::fprintf(out, "%f %f %f\n", p[0], p[1], p[2]);
    }
    Separator(out);
    std::fprintf(out, "NORMAL LIST\n");
    for (uint32_t i = 0; i < model->normalCount; ++i) {
        const float* p = model->normals[i];
        std::fprintf(out, "%f %f %f\n", p[0], p[1], p[2]);
    }
    Separator(out);
    std::fprintf(out, "TEXTURE COORDINATE LIST\n");
    for (uint32_t i = 0; i < model->texCoordCount; ++i) {
        const float* p = model->texCoords[i];
        std::fprintf(out, "%f %f\n", p[0], p[1]);
    }
    Separator(out);
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        const VRMLObject& object = model->objects[i];
        std::fprintf(out, "OBJECT %d\n", static_cast<int>(i));
        std::fprintf(out, "Color (%f,%f,%f)\n", object.diffuse[0], object.diffuse[1], object.diffuse[2]);
        std::fprintf(out, "Texture name %s\n", object.textureName);
        std::fprintf(out, "Number of indexed triangles : %d\n", static_cast<int>(object.triangleCount));
        WriteTriangles(out, object);
    }
    std::fclose(out);
}
