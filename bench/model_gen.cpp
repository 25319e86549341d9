/*
 * Writes a VRML 1.0 text model whose size follows from a triangle count alone. Three pools of
 * points, normals and texture coordinates come first, then face sets that refer to them by index.
 * One generator is passed through the pools and materials in file order, so adding, dropping or
 * moving a draw changes every later value.
 */
#include "bench/model_gen.h"

#include <cstdio>

namespace {

// A fixed sequence, so every run reads the same file.
struct Lcg {
    uint32_t state = 12345u;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat soonest, so they are dropped and 24 bits remain.
        return state >> 8;
    }
    // In [-range, range) with six decimals, the usual output of a modeller.
    double Coordinate(double range) { return (Next() % 2000000u) / 1000000.0 * range - range; }
};

void WriteHeader(FILE* f) {
    std::fputs("#VRML V1.0 ascii\n\nSeparator {\n  ShapeHints {\n"
               "    vertexOrdering COUNTERCLOCKWISE\n  }\n", f);
}

void WritePool(FILE* f, const char* node, const char* field, uint32_t count, int width, Lcg* lcg) {
    std::fprintf(f, "  %s {\n    %s [\n", node, field);
    for (uint32_t i = 0; i < count; ++i) {
        std::fputs("      ", f);
        for (int c = 0; c < width; ++c) {
            std::fprintf(f, c == 0 ? "%.6f" : " %.6f", lcg->Coordinate(width == 2 ? 0.5 : 4.0));
        }
        // Commas separate the entries, with none after the last.
        std::fputs(i + 1 < count ? ",\n" : "\n", f);
    }
    std::fputs("    ]\n  }\n", f);
}

// One index block: triangle t of the whole model uses pool entries near t / 2.
void WriteIndexBlock(FILE* f, const char* field, uint32_t first, uint32_t count, uint32_t pool) {
    std::fprintf(f, "      %s [\n", field);
    for (uint32_t t = first; t < first + count; ++t) {
        // Triangles 4 and 5 both get a = 2 and become 2, 3, 4 and 2, 3, 5, sharing an edge.
        const uint32_t a = (t / 2) % pool;
        std::fprintf(f, "        %u, %u, %u, -1,\n", a, (a + 1) % pool, (a + 2 + t % 2) % pool);
    }
    std::fputs("      ]\n", f);
}

void WriteFaceSet(FILE* f, uint32_t first, uint32_t count, uint32_t pool, Lcg* lcg) {
    std::fputs("  Separator {\n    Texture2 {\n      filename \"\"\n    }\n    Material {\n", f);
    std::fprintf(f, "      diffuseColor %.3f %.3f %.3f\n", (lcg->Next() % 1000u) / 1000.0,
                 (lcg->Next() % 1000u) / 1000.0, (lcg->Next() % 1000u) / 1000.0);
    std::fprintf(f, "      transparency %.2f\n    }\n    IndexedFaceSet {\n", (lcg->Next() % 100u) / 100.0);
    WriteIndexBlock(f, "coordIndex", first, count, pool);
    WriteIndexBlock(f, "normalIndex", first, count, pool);
    WriteIndexBlock(f, "textureCoordIndex", first, count, pool);
    std::fputs("    }\n  }\n", f);
}

}  // namespace

// Zero triangles still gives a file with pools of three entries, but returns 0 just as a failure
// does.
uint32_t WriteBenchModel(const std::string& path, uint32_t triangles) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return 0;
    Lcg lcg;
    // A closed mesh has about half as many vertices as triangles.
    const uint32_t pool = triangles / 2 + 3;
    WriteHeader(f);
    WritePool(f, "Coordinate3", "point", pool, 3, &lcg);
    WritePool(f, "Normal", "vector", pool, 3, &lcg);
    WritePool(f, "TextureCoordinate2", "point", pool, 2, &lcg);
    for (uint32_t first = 0; first < triangles; first += kFaceSetTriangles) {
        // The last set takes the remainder: 2500 triangles give 1000, 1000 and 500.
        const uint32_t count = triangles - first < kFaceSetTriangles ? triangles - first : kFaceSetTriangles;
        WriteFaceSet(f, first, count, pool, &lcg);
    }
    std::fputs("}\n", f);
    // Closing flushes buffered text, so a failure here also counts as not written.
    const bool ok = std::fclose(f) == 0;
    return ok ? triangles : 0;
}
