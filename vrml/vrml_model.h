/*
 * Holds a mesh as shared vertex, normal and texture coordinate pools, plus objects whose triangles
 * index into them.
 */
#pragma once

#include <cstdint>

#include "render/gl.h"

struct VRMLObject {
    float diffuse[3];
    int32_t texture;  // texture slot, 0 when untextured
    char textureName[256];
    // 0 is opaque by the alpha VRMLDraw computes, but 1.0 also draws opaque.
    float transparency;
    uint32_t triangleCount;
    int32_t* vertexIndex;    // triangleCount * 3
    int32_t* normalIndex;    // triangleCount * 3
    int32_t* texCoordIndex;  // triangleCount * 3
};

struct VRMLModel {
    float minX, maxX, minY, maxY, minZ, maxZ;
    float sizeX, sizeY, sizeZ;
    GLenum cullFace;
    uint32_t objectCount;
    // Pool counts are capacities, the list's commas plus one: two commas make three entries.
    uint32_t vertexCount;
    uint32_t normalCount;
    uint32_t texCoordCount;
    float (*vertices)[3];
    float (*normals)[3];
    float (*texCoords)[2];
    VRMLObject* objects;
};

void VRMLBounds(VRMLModel* model);
void VRMLScale(VRMLModel* model, float factor);
void VRMLCenter(VRMLModel* model);
void VRMLFree(VRMLModel* model);
