#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/files.h"
#include "texture/texture.h"
#include "vrml/line_scan.h"
#include "vrml/text_scan.h"
#include "vrml/text_stream.h"
#include "vrml/vrml.h"

// The model file reader: VRMLLoad opens the file, the first pass (VRMLCount)
// sizes the arrays, the second (VRMLParse) fills them.

namespace {

constexpr char kNoMemory[] = "not enough memory";

// Every way a load fails comes through here: why, for the program to say.
// Returns 0, the failed load's result.
int Fail(VRMLFailure* failure, const char* reason) {
    std::snprintf(failure->reason, sizeof failure->reason, "%s", reason);
    return 0;
}

int FailTooLarge(VRMLFailure* failure) {
    char reason[sizeof failure->reason];
    std::snprintf(reason, sizeof reason, "larger than %zu MB", kModelSizeLimit >> 20);
    return Fail(failure, reason);
}

// The whole text of the file, or 0 with why there is none.
int ReadText(FILE* file, TextStream* text, VRMLFailure* failure) {
    switch (ReadTextStream(file, text)) {
        case TextStreamRead::Whole: return 1;
        case TextStreamRead::TooLarge: return FailTooLarge(failure);
        case TextStreamRead::NoMemory: return Fail(failure, kNoMemory);
    }
    return 0;
}

}  // namespace

namespace {

int CountText(VRMLModel* model, TextStream* text, VRMLFailure* failure);
void ParseText(VRMLModel* model, TextStream* text);

}  // namespace

int VRMLLoad(VRMLModel* model, const char* path, VRMLFailure* failure) {
    std::snprintf(failure->path, sizeof failure->path, "%s", path);
    failure->cut = VRMLCut::NotCut;
    failure->unread = VRMLUnread{};
    uint64_t size = 0;
    FILE* stream = OpenRegularFile(path, true, &size);
    if (!stream) return Fail(failure, errno ? std::strerror(errno) : "not a regular file");
    // Too large to be a model: unreadable, before a byte of it is read.
    if (size > kModelSizeLimit) {
        std::fclose(stream);
        return FailTooLarge(failure);
    }
    // Both passes walk the text that one read of the file gave.
    TextStream text;
    const int read = ReadText(stream, &text, failure) && CountText(model, &text, failure);
    std::fclose(stream);
    if (!read) {
        FreeTextStream(&text);
        VRMLFree(model);
        return 0;
    }
    ParseText(model, &text);
    FreeTextStream(&text);
    VRMLBounds(model);
    return 1;
}

int VRMLCount(VRMLModel* model, FILE* stream, VRMLFailure* failure) {
    TextStream text;
    const int counted = ReadText(stream, &text, failure) && CountText(model, &text, failure);
    FreeTextStream(&text);
    return counted;
}

int VRMLParse(VRMLModel* model, FILE* stream, VRMLFailure* failure) {
    TextStream text;
    if (!ReadText(stream, &text, failure)) return 0;
    ParseText(model, &text);
    FreeTextStream(&text);
    return 1;
}

// The first pass: sizes every array from commas and minus signs. A search or
// list that meets the end of the file ends its walk; the sizes counted so far
// stand and every array is still made, zero-filled.

namespace {

// Adds the count of commas on every line through the first one holding "]";
// a line of more than one is several values. 0 when the end of the file came
// first.
int CountThroughClose(char* line, TextStream* stream, uint32_t* n, VRMLUnread* unread) {
    while (ReadLine(line, stream)) {
        const int commas = CountChar(line, ',');
        *n += commas;
        if (commas > 1) unread->findings |= kUnreadSeveralALine;
        if (std::strchr(line, ']') != nullptr) return 1;
    }
    return 0;
}

// Values on the line that holds a node's or a list's keyword are never read.
void NoteValuesOnKeywordLine(const char* line, const char* field, VRMLUnread* unread) {
    const char* after = std::strstr(line, field);
    if (after && std::strpbrk(after + std::strlen(field), "0123456789")) unread->findings |= kUnreadValuesOnKeyword;
}

// Commas of one pool's list plus one; the list must still be found. A node
// whose line holds its field keyword too is found, its list not: the search
// for the keyword starts on the next line.
uint32_t PoolCapacity(char* line, TextStream* stream, const char* node, const char* field, int* open,
                      bool* nodeFound, VRMLUnread* unread) {
    uint32_t n = 0;
    RewindText(stream);
    *nodeFound = SeekText(line, stream, node);
    if (*nodeFound) NoteValuesOnKeywordLine(line, node, unread);
    *open = *nodeFound && SeekText(line, stream, field);
    if (*open) {
        NoteValuesOnKeywordLine(line, field, unread);
        *open = CountThroughClose(line, stream, &n, unread);
    }
    return n + 1;
}

GLenum FindCullFace(char* line, TextStream* stream) {
    RewindText(stream);
    while (ReadLine(line, stream)) {
        if (HasText(line, "vertexordering")) break;
    }
    // Without a vertexOrdering line the buffer still holds the file's last line.
    return HasText(line, "counterclockwise") ? GL_BACK : GL_FRONT;
}

uint32_t CountFaceSets(char* line, TextStream* stream, VRMLUnread* unread) {
    uint32_t count = 0;
    while (ReadLine(line, stream)) {
        // One search a line: a first occurrence behind the start counts, one
        // at the start counts only with another behind it.
        const char* found = std::strstr(line, "indexedfaceset");
        if (!found) continue;
        if (found != line || std::strstr(line + 1, "indexedfaceset")) {
            ++count;
        } else {
            unread->findings |= kUnreadUnindented;
        }
    }
    return count;
}

// Reaches the face set's "coordindex" line; a line holding "tex" hands its
// turn to the next line, so "texturecoordindex" is never taken for it.
int SeekCoordIndex(char* line, TextStream* stream) {
    do {
        if (!ReadLine(line, stream)) return 0;
        if (HasText(line, "tex") && !ReadLine(line, stream)) return 0;
    } while (!HasText(line, "coordindex"));
    return 1;
}

// Adds the minus signs of every face line through the first one holding
// "]"; a line of two is several faces, one with more than three commas before
// its terminator a face of more than three corners.
int CountFaceLines(char* line, TextStream* stream, uint32_t* triangles, VRMLUnread* unread) {
    while (ReadLine(line, stream)) {
        int minus = 0;
        int corners = 0;
        for (const char* c = line; *c != '\0'; ++c) {
            if (*c == '-') {
                ++minus;
            } else if (*c == ',' && minus == 0) {
                ++corners;
            }
        }
        *triangles += uint32_t(minus);
        if (minus > 1) unread->findings |= kUnreadSeveralALine;
        if (corners > 3) unread->findings |= kUnreadPolygons;
        if (std::strchr(line, ']') != nullptr) return 1;
    }
    return 0;
}

int CountTriangles(char* line, TextStream* stream, uint32_t* triangles, VRMLUnread* unread) {
    if (!SeekText(line, stream, "indexedfaceset") || !SeekCoordIndex(line, stream)) return 0;
    NoteValuesOnKeywordLine(line, "coordindex", unread);
    return CountFaceLines(line, stream, triangles, unread);
}

// How much memory a model file can make the reader take. Its arrays are
// sized from characters of the file:
// - a comma on a pool's value lines is one more entry, 12 bytes of vertices,
//   12 of normals or 8 of texture coordinates; the three lists may be the
//   same lines, so one comma can size all three: 32 bytes per byte of file;
// - a minus sign in a coordinate index block is one more triangle, three
//   arrays of three 4-byte indices: 36 bytes per byte (the face sets' walks
//   go forward, so no sign counts twice);
// - a line holding "indexedfaceset" behind its start is one 304-byte record;
//   such a line takes at least 16 bytes: 19 bytes per byte.
// A byte is one character, so the arrays can reach 36 times the file's size
// (9.2 GB at the 256 MB limit), and its text is held beside them. Real models
// take far less: "0 0 0," makes 12 bytes of 7, a face "0,1,2,-1," in each of
// its three blocks 36 bytes of 30, and six-decimal models about a third of
// their size. So the arrays may take 8 times the file's size and 64 KB
// besides (the few records of a small model), never more than 2 GB, each
// charged 32 bytes more than its size for the allocator's own: a model that
// needs more is refused before its arrays are made. With its text the reader
// then holds at most 9 times the file and 64 KB, 2.3 GB at the size limit.
constexpr uint64_t kMemoryFactor = 8;
constexpr uint64_t kMemoryAllowance = uint64_t(64) << 10;
constexpr uint64_t kMemoryCap = uint64_t(2) << 30;
constexpr uint64_t kAllocationCharge = 32;
constexpr char kTooMuchMemory[] = "needs more memory than a model of its size may take";

uint64_t MemoryLimit(uint64_t fileSize) {
    const uint64_t limit = kMemoryFactor * fileSize + kMemoryAllowance;
    return limit < kMemoryCap ? limit : kMemoryCap;
}

// An array of count entries as charged; none is made for no entry.
uint64_t Charge(uint64_t count, size_t entrySize) {
    return count == 0 ? 0 : count * entrySize + kAllocationCharge;
}

void* NewArray(uint64_t count, size_t entrySize) {
    return count == 0 ? nullptr : std::calloc(static_cast<size_t>(count), entrySize);
}

// Gives back what the pass made: the model empty, why kept.
int Refuse(VRMLModel* model, const char* why, VRMLFailure* failure) {
    if (!model->objects) model->objectCount = 0;
    VRMLFree(model);
    return Fail(failure, why);
}

int CountText(VRMLModel* model, TextStream* textStream, VRMLFailure* failure) {
    TextStream& text = *textStream;
    failure->cut = text.cut;
    VRMLUnread& unread = failure->unread;
    unread = VRMLUnread{};
    unread.faceSets = text.faceSetNodes;
    unread.primitives = text.primitiveNodes;
    unread.transforms = text.transformNodes;
    char line[kLineSize] = {};
    model->cullFace = FindCullFace(line, &text);
    int open[3] = {};
    bool found[3] = {};
    model->vertexCount = PoolCapacity(line, &text, "coordinate3", "point", &open[0], &found[0], &unread);
    model->normalCount = PoolCapacity(line, &text, "normal", "vector", &open[1], &found[1], &unread);
    model->texCoordCount = PoolCapacity(line, &text, "texturecoordinate2", "point", &open[2], &found[2], &unread);
    for (int i = 0; i < 3; ++i) unread.missingLists[i] = !found[i];
    // Face sets count only after the texture coordinate list.
    model->objectCount = open[2] ? CountFaceSets(line, &text, &unread) : 0;
    if (unread.faceSets > 0 && !(found[0] && found[1] && found[2])) unread.findings |= kUnreadNoLists;
    // The text is lowered: "#VRML V2.0 utf8" reads so.
    if (text.size >= 10 && std::memcmp(text.text, "#vrml v2.0", 10) == 0) unread.findings |= kUnreadVrml2;

    const uint64_t limit = MemoryLimit(text.size);
    uint64_t charged = Charge(model->vertexCount, sizeof(float[3])) + Charge(model->normalCount, sizeof(float[3])) +
                       Charge(model->texCoordCount, sizeof(float[2])) + Charge(model->objectCount, sizeof(VRMLObject));
    if (charged > limit) return Refuse(model, kTooMuchMemory, failure);
    model->vertices = static_cast<float(*)[3]>(NewArray(model->vertexCount, sizeof(float[3])));
    model->normals = static_cast<float(*)[3]>(NewArray(model->normalCount, sizeof(float[3])));
    model->texCoords = static_cast<float(*)[2]>(NewArray(model->texCoordCount, sizeof(float[2])));
    model->objects = static_cast<VRMLObject*>(NewArray(model->objectCount, sizeof(VRMLObject)));
    if (!model->vertices || !model->normals || !model->texCoords || (model->objectCount > 0 && !model->objects)) {
        return Refuse(model, kNoMemory, failure);
    }

    RewindText(&text);
    int reading = 1;
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        VRMLObject& object = model->objects[i];
        object.triangleCount = 0;
        object.transparency = 1.0f;
        if (reading) reading = CountTriangles(line, &text, &object.triangleCount, &unread);
        charged += 3 * Charge(uint64_t(object.triangleCount) * 3, sizeof(int32_t));
    }
    if (charged > limit) return Refuse(model, kTooMuchMemory, failure);
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        VRMLObject& object = model->objects[i];
        const uint64_t indices = uint64_t(object.triangleCount) * 3;
        object.vertexIndex = static_cast<int32_t*>(NewArray(indices, sizeof(int32_t)));
        object.normalIndex = static_cast<int32_t*>(NewArray(indices, sizeof(int32_t)));
        object.texCoordIndex = static_cast<int32_t*>(NewArray(indices, sizeof(int32_t)));
        if (indices > 0 && (!object.vertexIndex || !object.normalIndex || !object.texCoordIndex)) {
            return Refuse(model, kNoMemory, failure);
        }
    }
    return 1;
}

}  // namespace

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

void ParseText(VRMLModel* model, TextStream* textStream) {
    TextStream& text = *textStream;
    char line[kLineSize] = {};
    ReadTextures(model, line, &text);
    ReadColours(model, line, &text);
    ReadPool(model->vertices, model->vertexCount, "coordinate3", "point", line, &text);
    ReadPool(model->normals, model->normalCount, "normal", "vector", line, &text);
    ReadPool(model->texCoords, model->texCoordCount, "texturecoordinate2", "point", line, &text);
    ReadVertexIndices(model, line, &text);
    ReadOtherIndices(model, "normalindex", &VRMLObject::normalIndex, line, &text);
    ReadOtherIndices(model, "texturecoordindex", &VRMLObject::texCoordIndex, line, &text);
}

}  // namespace
