#include <cstdlib>

#include "vrml/text_scan.h"
#include "vrml/vrml_reader.h"

// The first pass: sizes every array from commas and minus signs. A search or
// list that meets the end of the file ends its walk; the sizes counted so far
// stand and every array is still made, zero-filled.

namespace {

// Adds the count of ch on every line through the first one holding "]".
// 0 when the end of the file came first.
int CountThroughClose(char* line, FILE* stream, char ch, uint32_t* n) {
    while (ReadLine(line, stream)) {
        *n += CountChar(line, ch);
        if (FindText(line, "]") >= 0) return 1;
    }
    return 0;
}

// Commas of one pool's list plus one; the list must still be found.
uint32_t PoolCapacity(char* line, FILE* stream, const char* node, const char* field, int* open) {
    uint32_t n = 0;
    std::rewind(stream);
    *open = SeekText(line, stream, node) && SeekText(line, stream, field) &&
            CountThroughClose(line, stream, ',', &n);
    return n + 1;
}

GLenum FindCullFace(char* line, FILE* stream) {
    std::rewind(stream);
    while (ReadLine(line, stream)) {
        if (FindText(line, "vertexordering") >= 0) break;
    }
    // Without a vertexOrdering line the buffer still holds the file's last line.
    return FindText(line, "counterclockwise") >= 0 ? GL_BACK : GL_FRONT;
}

uint32_t CountFaceSets(char* line, FILE* stream) {
    uint32_t count = 0;
    while (ReadLine(line, stream)) {
        if (FindText(line, "indexedfaceset") > 0) ++count;
    }
    return count;
}

// Reaches the face set's "coordindex" line; a line holding "tex" hands its
// turn to the next line, so "texturecoordindex" is never taken for it.
int SeekCoordIndex(char* line, FILE* stream) {
    do {
        if (!ReadLine(line, stream)) return 0;
        if (FindText(line, "tex") >= 0 && !ReadLine(line, stream)) return 0;
    } while (FindText(line, "coordindex") < 0);
    return 1;
}

int CountTriangles(char* line, FILE* stream, uint32_t* triangles) {
    return SeekText(line, stream, "indexedfaceset") && SeekCoordIndex(line, stream) &&
           CountThroughClose(line, stream, '-', triangles);
}

int32_t* NewIndices(uint32_t triangles) {
    return static_cast<int32_t*>(std::calloc(static_cast<size_t>(triangles) * 3, sizeof(int32_t)));
}

}  // namespace

void VRMLCount(VRMLModel* model, FILE* stream) {
    char line[kLineSize] = {};
    model->cullFace = FindCullFace(line, stream);
    int open = 0;
    model->vertexCount = PoolCapacity(line, stream, "coordinate3", "point", &open);
    model->normalCount = PoolCapacity(line, stream, "normal", "vector", &open);
    model->texCoordCount = PoolCapacity(line, stream, "texturecoordinate2", "point", &open);
    // Face sets count only after the texture coordinate list.
    model->objectCount = open ? CountFaceSets(line, stream) : 0;

    model->vertices = static_cast<float(*)[3]>(std::calloc(model->vertexCount, sizeof(float[3])));
    model->normals = static_cast<float(*)[3]>(std::calloc(model->normalCount, sizeof(float[3])));
    model->texCoords = static_cast<float(*)[2]>(std::calloc(model->texCoordCount, sizeof(float[2])));
    model->objects = static_cast<VRMLObject*>(std::calloc(model->objectCount, sizeof(VRMLObject)));

    std::rewind(stream);
    int reading = 1;
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        VRMLObject& object = model->objects[i];
        object.triangleCount = 0;
        object.transparency = 1.0f;
        if (reading) reading = CountTriangles(line, stream, &object.triangleCount);
        object.vertexIndex = NewIndices(object.triangleCount);
        object.normalIndex = NewIndices(object.triangleCount);
        object.texCoordIndex = NewIndices(object.triangleCount);
    }
}
