/*
 * Writes a model's counts, pools and per-object triangle indices to a text report. All output goes
 * through Put, which shares one LogOut and stops writing after the first failure, so the callers
 * need no checks of their own. The result joins that flag with the outcome of the close.
 */
#include "vrml/vrml.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The report's stream and whether every write so far went through: after a
// failed one nothing more is written, and the report says it failed.
struct LogOut {
    FILE* file;
    // Goes from true to false once and is never set back.
    bool good;
};

// The arguments must match the format as in printf; counts are cast to int for %d.
void Put(LogOut* out, const char* format, ...) {
    if (!out->good) return;
    std::va_list args;
    va_start(args, format);
    // vfprintf returns a negative number on an error, otherwise the characters written.
    if (std::vfprintf(out->file, format, args) < 0) out->good = false;
    va_end(args);
}

void Separator(LogOut* out) { Put(out, "\n*******************************************\n"); }

void WriteTriangles(LogOut* out, const VRMLObject& object) {
    for (uint32_t j = 0; j < object.triangleCount; ++j) {
        // Each triangle takes three entries in a row, so triangle 2 starts at entry 6 of each
        // array. Indices are printed as stored, even those outside the pools that VRMLDraw leaves
        // out.
        const int32_t* v = object.vertexIndex + 3 * j;
        const int32_t* n = object.normalIndex + 3 * j;
        const int32_t* t = object.texCoordIndex + 3 * j;
        Put(out, "POINT %d from Vi(%d,%d,%d), Ni(%d,%d,%d), Ti(%d,%d,%d)\n", static_cast<int>(j), v[0], v[1], v[2],
            n[0], n[1], n[2], t[0], t[1], t[2]);
    }
}

}  // namespace

int VRMLLog(const VRMLModel* model) {
    // Opening with "w" empties an earlier report, so it holds one model only.
    FILE* file = std::fopen("Tessora LOG.txt", "wt+");
    if (!file) return 0;
    LogOut log{file, true};
    LogOut* out = &log;
    Put(out, "Tessora VRML log file report\n");
    Put(out, "Number of vertices : %d\n", static_cast<int>(model->vertexCount));
    Put(out, "Number of normals : %d\n", static_cast<int>(model->normalCount));
    Put(out, "Number of texcoords : %d\n", static_cast<int>(model->texCoordCount));
    Put(out, "Number of objects : %d\n", static_cast<int>(model->objectCount));
    Separator(out);
    Put(out, "VERTEX LIST\n");
    // Runs over the whole allocated pool, so entries the parse never filled are listed too.
    for (uint32_t i = 0; i < model->vertexCount; ++i) {
        const float* p = model->vertices[i];
        Put(out, "%f %f %f\n", p[0], p[1], p[2]);
    }
    Separator(out);
    Put(out, "NORMAL LIST\n");
    for (uint32_t i = 0; i < model->normalCount; ++i) {
        const float* p = model->normals[i];
        Put(out, "%f %f %f\n", p[0], p[1], p[2]);
    }
    Separator(out);
    Put(out, "TEXTURE COORDINATE LIST\n");
    for (uint32_t i = 0; i < model->texCoordCount; ++i) {
        const float* p = model->texCoords[i];
        Put(out, "%f %f\n", p[0], p[1]);
    }
    Separator(out);
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        const VRMLObject& object = model->objects[i];
        Put(out, "OBJECT %d\n", static_cast<int>(i));
        Put(out, "Color (%f,%f,%f)\n", object.diffuse[0], object.diffuse[1], object.diffuse[2]);
        Put(out, "Texture name %s\n", object.textureName);
        Put(out, "Number of indexed triangles : %d\n", static_cast<int>(object.triangleCount));
        WriteTriangles(out, object);
    }
    // The last of the report is written at the close.
    const bool closed = std::fclose(file) == 0;
    // Buffered text may fail to reach the file only at the close, so both results count. The close
    // runs even after a failed write, which releases the stream.
    return log.good && closed;
}
