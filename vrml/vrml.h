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

// Where a model file ends: at its top, or cut short inside a node ("{" not
// closed) or, outside any node, a list ("[" not closed).
enum class VRMLCut { NotCut, InNode, InList };

// What a model file holds that the reader could not use, found while it was
// read: its face sets and other nodes, and what kept them from the reader.
enum VRMLUnreadFinding : uint32_t {
    kUnreadNoLists = 1,            // face sets without the three lists ahead of them
    kUnreadUnindented = 2,         // an IndexedFaceSet keyword that begins its line
    kUnreadValuesOnKeyword = 4,    // values on a node's or list's keyword line
    kUnreadSeveralALine = 8,       // several values or faces on one line
    kUnreadPolygons = 16,          // faces of more than three corners
    kUnreadVrml2 = 32,             // a VRML 2.0 file, none of it in the reader's layout
};

struct VRMLUnread {
    uint32_t faceSets;    // IndexedFaceSet nodes in the file
    uint32_t primitives;  // Cube, Sphere, Cylinder and Cone nodes, never drawn
    uint32_t transforms;  // transform nodes, never applied
    uint32_t findings;    // VRMLUnreadFinding bits
    bool missingLists[3];  // no Coordinate3, Normal or TextureCoordinate2 node at all
};

// A model file that could not be read, for the program to say so its own
// way: its path, and why (the system's error text for a failed open, or what
// else made the file unreadable). A file that was read says in cut whether
// it was cut short: it is read as far as it goes all the same.
struct VRMLFailure {
    char path[256];
    char reason[128];
    VRMLCut cut;
    VRMLUnread unread;
};

// The line that names a model file cut short: "PATH: cut short (it ends
// inside a node); N objects read". Empty for one that is not.
void VRMLCutNote(char* out, size_t size, const char* path, VRMLCut cut, uint32_t objectCount);

// The line that tells a modeller what of a model file the reader could not
// use and what it needs instead: "PATH: 0 of 12 face sets read: found ...;
// the reader needs ...". Empty for a file it read as the file means it.
void VRMLUnreadNote(char* out, size_t size, const char* path, const VRMLUnread& unread, uint32_t objectCount);

// Fills an empty model from a model file; textures it names are loaded
// through TexLoad. 1 on success. 0 for a file that cannot be read (one
// missing, not a regular file or larger than kModelSizeLimit) or held (not
// enough memory, or more than a model of its size may take), with the model
// left empty and failure saying which and why.
int VRMLLoad(VRMLModel* model, const char* path, VRMLFailure* failure);
// Its two passes; 0 with failure's reason set when the file cannot be read.
int VRMLCount(VRMLModel* model, FILE* stream, VRMLFailure* failure);
int VRMLParse(VRMLModel* model, FILE* stream, VRMLFailure* failure);

void VRMLDraw(const VRMLModel* model);
void VRMLCompile(const VRMLModel* model, GLuint list);

// Writes the plain-text report "Tessora LOG.txt" into the working directory.
// 1 when all of it was written; 0 with errno set when the file could not be
// made or a write or the close failed.
int VRMLLog(const VRMLModel* model);
