/*
 * Measures, scales, centres and frees a model in place. VRMLCenter works from the box that
 * VRMLBounds stored, while VRMLScale and VRMLCenter move vertices without updating it. After a
 * scale, VRMLBounds must therefore run again before VRMLCenter.
 */
#include "vrml/vrml.h"

#include <cstdlib>

void VRMLBounds(VRMLModel* model) {
    // A hand-made record may have no vertex; its box is then the origin.
    float low[3] = {0.0f, 0.0f, 0.0f};
    float high[3] = {0.0f, 0.0f, 0.0f};
    if (model->vertexCount > 0) {
        // Starting from a real vertex keeps zero out of the box: x values from 5 to 9 give minX 5,
        // not 0.
        for (int a = 0; a < 3; ++a) low[a] = high[a] = model->vertices[0][a];
    }
    for (uint32_t i = 0; i < model->vertexCount; ++i) {
        for (int a = 0; a < 3; ++a) {
            const float v = model->vertices[i][a];
            if (high[a] < v) high[a] = v;
            if (low[a] > v) low[a] = v;
        }
    }
    model->minX = low[0];
    model->maxX = high[0];
    model->minY = low[1];
    model->maxY = high[1];
    model->minZ = low[2];
    model->maxZ = high[2];
    model->sizeX = model->maxX - model->minX;
    model->sizeY = model->maxY - model->minY;
    model->sizeZ = model->maxZ - model->minZ;
}

// Scales about the origin, so a model off centre also moves; normals are left as they are.
void VRMLScale(VRMLModel* model, float factor) {
    for (uint32_t i = 0; i < model->vertexCount; ++i) {
        for (int a = 0; a < 3; ++a) model->vertices[i][a] = factor * model->vertices[i][a];
    }
}

void VRMLCenter(VRMLModel* model) {
    // The half extent stays in double; only the offset is rounded to a float.
    const double half = 0.5f;
    // The offset is minus the box's middle: minX 2 and sizeX 4 give -4, which moves 2..6 to -2..2.
    const float offset[3] = {
        static_cast<float>(-(half * model->sizeX) - model->minX),
        static_cast<float>(-(half * model->sizeY) - model->minY),
        static_cast<float>(-(half * model->sizeZ) - model->minZ),
    };
    for (uint32_t i = 0; i < model->vertexCount; ++i) {
        for (int a = 0; a < 3; ++a) model->vertices[i][a] = model->vertices[i][a] + offset[a];
    }
}

// objectCount must be 0 when objects is null, since the loop reads the records before they are
// freed. Pointers and counts are cleared, so a second call does nothing more and a draw finds no
// objects.
void VRMLFree(VRMLModel* model) {
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        VRMLObject& object = model->objects[i];
        std::free(object.vertexIndex);
        std::free(object.normalIndex);
        std::free(object.texCoordIndex);
        object.vertexIndex = object.normalIndex = object.texCoordIndex = nullptr;
        object.triangleCount = 0;
    }
    std::free(model->objects);
    std::free(model->vertices);
    std::free(model->normals);
    std::free(model->texCoords);
    model->objects = nullptr;
    model->vertices = nullptr;
    model->normals = nullptr;
    model->texCoords = nullptr;
    model->minX = model->maxX = model->minY = model->maxY = model->minZ = model->maxZ = 0.0f;
    model->sizeX = model->sizeY = model->sizeZ = 0.0f;
    model->objectCount = model->vertexCount = model->normalCount = model->texCoordCount = 0;
}
