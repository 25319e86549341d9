/*
 * Turns a converted model into VRML 1.0 text and an image into 24-bit BMP bytes, both built whole
 * in memory and returned. ModelText first gathers the distinct normals and texture coordinates of
 * all parts, then writes the shared lists and, for each part with corners, a face set that refers
 * to them by index. Both writers leave a mark in what they produce, and the two ConverterWrote
 * checks look for that same mark, so writer and check must change together.
 */
#include "tools/model/model_write.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

// The layout the game's reader reads exactly: every keyword on a line of its
// own, one value, colour or face a line, the three lists ahead of the face
// sets, each face set with its Texture2 and Material, its IndexedFaceSet line
// indented. No "#" stands anywhere but at the start of the first two lines,
// so no line is taken for a comment, and no texture name holds a quote.

namespace {

// Stands as the whole second line of the text ModelText writes, where ConverterWroteModel looks
// for it. With another wording here, files written with this one would no longer be recognised.
constexpr char kMark[] = "# made by quibo-model convert";
constexpr char kBmpMark[2] = {'Q', 'M'};

// The shortest text that reads back to the same float: nine digits always do.
std::string Float(float v) {
    // One third as a float fails at six and seven digits (0.333333, 0.3333333) and stops at eight
    // with 0.33333334.
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    // The reader's numbers are plain: "-0" reads as 0 all the same.
    return text;
}

// Keeps each distinct vector once and gives its index, numbered by first appearance. The key is
// the bit pattern, so only exactly equal values are merged and the map's order holds whatever the
// floats are.
template <size_t N>
struct Pool {
    std::vector<std::array<float, N>> values;
    std::map<std::array<uint32_t, N>, uint32_t> index;
    uint32_t Add(const float* v) {
        std::array<uint32_t, N> bits;
        std::array<float, N> value;
        for (size_t i = 0; i < N; ++i) {
            // Minus zero equals zero but has other bits; making it plain zero first keeps the two
            // from becoming separate entries.
            value[i] = v[i] == 0.0f ? 0.0f : v[i];
            std::memcpy(&bits[i], &value[i], 4);
        }
        const auto found = index.find(bits);
        if (found != index.end()) return found->second;
        values.push_back(value);
        return index[bits] = uint32_t(values.size() - 1);
    }
};

template <size_t N>
void List(std::string* out, const char* node, const char* field, const std::vector<std::array<float, N>>& values) {
    *out += std::string("  ") + node + " {\n    " + field + " [\n";
    for (size_t i = 0; i < values.size(); ++i) {
        *out += "      ";
        for (size_t c = 0; c < N; ++c) *out += (c ? " " : "") + Float(values[i][c]);
        *out += i + 1 < values.size() ? ",\n" : "\n";
    }
    *out += "    ]\n  }\n";
}

// Three indices make a triangle and -1 ends it: 0, 1, 2, 2, 1, 3 gives the lines "0, 1, 2, -1,"
// and "2, 1, 3, -1,".
void IndexBlock(std::string* out, const char* field, const std::vector<uint32_t>& indices) {
    *out += std::string("      ") + field + " [\n";
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        *out += "        " + std::to_string(indices[i]) + ", " + std::to_string(indices[i + 1]) + ", " +
                std::to_string(indices[i + 2]) + ", -1,\n";
    }
    *out += "      ]\n";
}

// Low byte first, as BMP stores its numbers: 54 becomes 54, 0, 0, 0. The caller must have sized b
// to hold at + 4 bytes.
void PutU32(std::vector<unsigned char>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

std::string ModelText(const ConvModel& model, const std::vector<std::string>& textureNames) {
    Pool<3> normals;
    Pool<2> uvs;
    struct Blocks {
        std::vector<uint32_t> points, normals, uvs;
    };
    std::vector<Blocks> blocks(model.parts.size());
    // The pools must be full before their lists can be written, so the indices are collected here
    // and written in the second loop. blocks[p] belongs to parts[p], and all parts share the two
    // pools.
    for (size_t p = 0; p < model.parts.size(); ++p) {
        for (const ConvCorner& c : model.parts[p].corners) {
            blocks[p].points.push_back(c.position);
            blocks[p].normals.push_back(normals.Add(c.normal));
            blocks[p].uvs.push_back(uvs.Add(c.uv));
        }
    }
    std::vector<std::array<float, 3>> points(model.positions.size() / 3);
    // Points are not merged: corners name them by their place in model.positions, so the order
    // must stay.
    for (size_t i = 0; i < points.size(); ++i) {
        for (int c = 0; c < 3; ++c) points[i][size_t(c)] = model.positions[i * 3 + size_t(c)] == 0.0f ? 0.0f : model.positions[i * 3 + size_t(c)];
    }
    std::string out = std::string("#VRML V1.0 ascii\n") + kMark + "\n\nSeparator {\n  ShapeHints {\n"
                      "    vertexOrdering COUNTERCLOCKWISE\n  }\n";
    List(&out, "Coordinate3", "point", points);
    List(&out, "Normal", "vector", normals.values);
    List(&out, "TextureCoordinate2", "point", uvs.values);
    for (size_t p = 0; p < model.parts.size(); ++p) {
        const ConvPart& part = model.parts[p];
        if (part.corners.empty()) continue;
        // textureNames is indexed by texture number, so it must have an entry for each one a part
        // uses; a negative number means no texture.
        const std::string name = part.texture >= 0 ? textureNames[size_t(part.texture)] : "";
        out += "  Separator {\n    Texture2 {\n      filename \"" + name + "\"\n    }\n    Material {\n";
        out += "      diffuseColor " + Float(part.diffuse[0]) + " " + Float(part.diffuse[1]) + " " + Float(part.diffuse[2]) + "\n";
        // The game blends only below 1: an opaque face set gives none.
        if (part.transparency > 0.0f) out += "      transparency " + Float(part.transparency) + "\n";
        out += "    }\n    IndexedFaceSet {\n";
        IndexBlock(&out, "coordIndex", blocks[p].points);
        IndexBlock(&out, "normalIndex", blocks[p].normals);
        IndexBlock(&out, "textureCoordIndex", blocks[p].uvs);
        out += "    }\n  }\n";
    }
    out += "}\n";
    return out;
}

std::vector<unsigned char> BmpFile(const ConvImage& image) {
    // BMP rows fill up to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 + 3)
    // & ~3 = 16. The padding keeps the zeros the buffer starts with.
    const size_t stride = (size_t(image.width) * 3 + 3) & ~size_t(3);
    std::vector<unsigned char> b(54 + stride * image.height, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(&b, 2, uint32_t(b.size()));
    // These two bytes are reserved in the BMP header and carry no picture data, so the mark can
    // stand there.
    b[6] = static_cast<unsigned char>(kBmpMark[0]);
    b[7] = static_cast<unsigned char>(kBmpMark[1]);
    PutU32(&b, 10, 54);
    PutU32(&b, 14, 40);
    PutU32(&b, 18, image.width);
    PutU32(&b, 22, image.height);
    b[26] = 1;
    b[28] = 24;
    PutU32(&b, 34, uint32_t(stride * image.height));
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            // BMP stores blue, green, red, so the three bytes are turned round. Image row y
            // becomes file row y, and with a positive height the first row of a BMP is the bottom
            // one.
            const unsigned char* p = &image.rgb[(size_t(y) * image.width + x) * 3];
            unsigned char* q = &b[54 + y * stride + size_t(x) * 3];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    }
    return b;
}

bool ConverterWroteModel(const std::string& text) {
    const size_t eol = text.find('\n');
    // sizeof counts the closing zero byte, hence the - 1. A text that ends right after its first
    // line break compares an empty rest, which does not match.
    return eol != std::string::npos && text.compare(eol + 1, sizeof kMark - 1, kMark) == 0;
}

bool ConverterWroteBmp(const std::vector<unsigned char>& bytes) {
    // The size test stands first so that the bytes read after it exist.
    return bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M' && bytes[6] == kBmpMark[0] && bytes[7] == kBmpMark[1];
}
