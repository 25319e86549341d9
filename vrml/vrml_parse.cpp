#include <cstring>

#include "texture/texture_table.h"
#include "vrml/line_scan.h"
#include "vrml/text_scan.h"
#include "vrml/text_stream.h"
#include "vrml/vrml_reader.h"

// The second pass fills the arrays that VRMLCount made. Each walk starts
// from a rewind; one that meets the end of the file stops there and the
// entries it did not reach keep their values. Lines beyond an array's
// capacity are read and dropped.

namespace {

void ReadTextures(VRMLModel* model, char* line, TextStream* stream) {
    RewindText(stream);
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        VRMLObject& object = model->objects[i];
        if (!SeekText(line, stream, "texture2") || !SeekText(line, stream, "filename")) return;
        GetQuoted(line, object.textureName);
        // Every named texture takes a slot of its own, even a repeated file.
        object.texture = object.textureName[0] == '\0' ? 0 : TexLoad(object.textureName) - 1;
    }
}

void ReadColours(VRMLModel* model, char* line, TextStream* stream) {
    RewindText(stream);
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        if (!SeekText(line, stream, "material") || !SeekText(line, stream, "diffusecolor")) return;
        PackSpaces(line);
        ScanColour(line, model->objects[i].diffuse);
    }
}

// One pool: every line after the field keyword's line through the "]" line
// is one entry, whether or not its scan took anything.
template <int N>
void ReadPool(float (*pool)[N], uint32_t capacity, const char* node, const char* field,
              char* line, TextStream* stream) {
    RewindText(stream);
    if (!SeekText(line, stream, node) || !SeekText(line, stream, field)) return;
    for (uint32_t k = 0; ReadLine(line, stream); ++k) {
        PackSpaces(line);
        if (k < capacity) {
            if constexpr (N == 3) {
                ScanTriple(line, pool[k]);
            } else {
                ScanPair(line, pool[k]);
            }
        }
        if (std::strchr(line, ']') != nullptr) return;
    }
}

// Face lines into indices, one triangle a line, through the line whose rest holds "]".
int ReadIndexBlock(int32_t* indices, uint32_t capacity, char* line, TextStream* stream) {
    for (uint32_t t = 0; ReadLine(line, stream); ++t) {
        PackSpaces(line);
        if (ScanIndexLine(line, indices, t, capacity)) return 1;
    }
    return 0;
}

// Reaches the "coordindex" line, taking the transparency lines on the way; a
// line holding "tex" hands its turn to the next line, so "texturecoordindex"
// is never taken for it.
int SeekCoordIndex(VRMLObject* object, char* line, TextStream* stream) {
    do {
        if (!ReadLine(line, stream)) return 0;
        if (HasText(line, "transparency")) {
            PackSpaces(line);
            ScanTransparency(line, &object->transparency);
        }
        if (HasText(line, "tex") && !ReadLine(line, stream)) return 0;
    } while (!HasText(line, "coordindex"));
    return 1;
}

void ReadVertexIndices(VRMLModel* model, char* line, TextStream* stream) {
    RewindText(stream);
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        VRMLObject& object = model->objects[i];
        if (!SeekCoordIndex(&object, line, stream) ||
            !ReadIndexBlock(object.vertexIndex, object.triangleCount, line, stream)) {
            return;
        }
    }
}

// The normal and texture coordinate index blocks; field picks the array.
void ReadOtherIndices(VRMLModel* model, const char* key, int32_t* VRMLObject::*field,
                      char* line, TextStream* stream) {
    RewindText(stream);
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        VRMLObject& object = model->objects[i];
        if (!SeekText(line, stream, key) ||
            !ReadIndexBlock(object.*field, object.triangleCount, line, stream)) {
            return;
        }
    }
}

}  // namespace

void VRMLParse(VRMLModel* model, FILE* file) {
    // Every walk of this pass reads the text that one read of the file gave.
    TextStream text;
    ReadTextStream(file, &text);
    char line[kLineSize] = {};
    ReadTextures(model, line, &text);
    ReadColours(model, line, &text);
    ReadPool(model->vertices, model->vertexCount, "coordinate3", "point", line, &text);
    ReadPool(model->normals, model->normalCount, "normal", "vector", line, &text);
    ReadPool(model->texCoords, model->texCoordCount, "texturecoordinate2", "point", line, &text);
    ReadVertexIndices(model, line, &text);
    ReadOtherIndices(model, "normalindex", &VRMLObject::normalIndex, line, &text);
    ReadOtherIndices(model, "texturecoordindex", &VRMLObject::texCoordIndex, line, &text);
    FreeTextStream(&text);
}
