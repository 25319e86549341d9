#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "gl/gl.h"

// The model library: the mesh model record and its operations, the model
// file reader, drawing into a display list, and the report log.

struct VRMLObject {
    float diffuse[3];
    int32_t texture;  // texture slot, 0 when untextured
    char textureName[256];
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

// The largest model file read: far above any real model (a million
// triangles take 155 MB), far below what a process may hold.
constexpr size_t kModelSizeLimit = size_t(256) << 20;

// Fills an empty model from a model file; a file that cannot be opened (one
// missing, not a regular file or larger than kModelSizeLimit) or read (not
// enough memory, or more than a model of its size may take) ends the
// process with exit code 1, recorded first in vrmlOpenFailure. Textures it
// names are loaded through TexLoad.
void VRMLLoad(VRMLModel* model, const char* path);

// The model file VRMLLoad could not read, kept for a program that says why
// the process ended (from an exit handler): its path, empty while none has
// failed, and why (the system's error text for a failed open, or what
// else made the file unreadable).
struct VRMLOpenFailure {
    char path[256];
    char reason[128];
};
extern VRMLOpenFailure vrmlOpenFailure;
// The two passes of VRMLLoad: 1 when done, 0 with why in *failure (no
// memory, or more than a model of the file's size may take), the model
// left empty.
int VRMLCount(VRMLModel* model, FILE* stream, const char** failure);
int VRMLParse(VRMLModel* model, FILE* stream, const char** failure);

void VRMLDraw(const VRMLModel* model);
void VRMLCompile(const VRMLModel* model, GLuint list);

// Writes the plain-text report "Tessora LOG.txt" into the working directory.
// 1 when all of it was written; 0 with errno set when the file could not be
// made or a write or the close failed.
int VRMLLog(const VRMLModel* model);
