/*
 * Turns a mesh into VRML 1.0 text, built up in one string. The shared pools come first, because
 * the face sets after them refer to points, normals and texture coordinates by position. Each face
 * set sits in its own Separator, so its texture and material do not carry over to the next.
 */
#include "tools/assets/wrl_writer.h"

#include <cstdio>
#include <cstring>

// Four decimals, trailing zeros dropped, and never "-0".
static std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == '0') --length;
    // The zeros stop at the point, so 10.0000 becomes "10." and then "10", not "1". A tiny
    // negative such as -0.00001 shrinks to "-0", which the last line turns into "0".
    if (length > 0 && text[length - 1] == '.') --length;
    std::string result(text, length);
    return result == "-0" ? "0" : result;
}

static void Tuple(std::string& out, const std::string& indent, const std::string& values, bool last) {
    out += indent + values + (last ? "\n" : ",\n");
}

static void Pool3(std::string& out, const char* node, const char* field, const std::vector<Vec3>& pool) {
    out += std::string("  ") + node + " {\n    " + field + " [\n";
    for (size_t i = 0; i < pool.size(); ++i) {
        const Vec3& v = pool[i];
        Tuple(out, "      ", Number(v.x) + " " + Number(v.y) + " " + Number(v.z), i + 1 == pool.size());
    }
    out += "    ]\n  }\n";
}

// member picks which of a corner's three indices to list, so the three lists of a set run in step.
// Each triangle ends in -1.
static void IndexBlock(std::string& out, const char* field, const FaceSet& set, int Corner::*member) {
    out += std::string("      ") + field + " [\n";
    // Adding 2 to i, rather than taking 2 from the unsigned size, keeps an empty set from wrapping
    // round to a huge bound.
    for (size_t i = 0; i + 2 < set.corners.size(); i += 3) {
        out += "        " + std::to_string(set.corners[i].*member) + ", " + std::to_string(set.corners[i + 1].*member) +
               ", " + std::to_string(set.corners[i + 2].*member) + ", -1,\n";
    }
    out += "      ]\n";
}

std::string WrlText(const Mesh& mesh) {
    std::string out = "#VRML V1.0 ascii\n\nSeparator {\n";
    out += "  ShapeHints {\n    vertexOrdering COUNTERCLOCKWISE\n  }\n";
    Pool3(out, "Coordinate3", "point", mesh.vertices);
    Pool3(out, "Normal", "vector", mesh.normals);
    out += "  TextureCoordinate2 {\n    point [\n";
    for (size_t i = 0; i < mesh.texCoords.size(); ++i) {
        const Vec2& st = mesh.texCoords[i];
        Tuple(out, "      ", Number(st.s) + " " + Number(st.t), i + 1 == mesh.texCoords.size());
    }
    out += "    ]\n  }\n";
    // Sets are written in mesh order, so a blended set added last also comes last in the file.
    for (const FaceSet& set : mesh.faceSets) {
        out += "  Separator {\n";
        out += "    Texture2 {\n      filename \"" + set.textureName + "\"\n    }\n";
        out += "    Material {\n      diffuseColor " + Number(set.diffuse.x) + " " + Number(set.diffuse.y) + " " +
               Number(set.diffuse.z) + "\n";
        // A negative transparency means the line is left out; 0 is still written.
        if (set.transparency >= 0.0) out += "      transparency " + Number(set.transparency) + "\n";
        out += "    }\n    IndexedFaceSet {\n";
        IndexBlock(out, "coordIndex", set, &Corner::vertex);
        IndexBlock(out, "normalIndex", set, &Corner::normal);
        IndexBlock(out, "textureCoordIndex", set, &Corner::texCoord);
        out += "    }\n  }\n";
    }
    out += "}\n";
    return out;
}
