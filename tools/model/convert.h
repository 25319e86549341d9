#pragma once

// The model converter's record: a model read from a modeller's file (real
// VRML 1.0, or Wavefront OBJ with its MTL), in the terms of the game's own
// layout: one pool of points, and face sets of triangles with a colour, a
// transparency, a texture and at each corner a normal and a texture
// coordinate. The readers fill it from text held in memory; the writer
// turns it into the game's file and 24-bit BMP textures.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// An image, RGB, bottom row first (as the game's textures lie).
struct ConvImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<unsigned char> rgb;
};

// A texture: an image file (its path as the model file names it, resolved
// against the model's folder), or an image held in the model itself.
struct ConvTexture {
    std::string path;
    int inlineImage = -1;
    uint32_t line = 0;  // the line of the model file that names it
};

struct ConvCorner {
    uint32_t position;
    float normal[3];
    float uv[2];
};

struct ConvPart {
    float diffuse[3] = {0.8f, 0.8f, 0.8f};
    float transparency = 0.0f;
    int texture = -1;
    std::vector<ConvCorner> corners;  // three a triangle, counter-clockwise seen from outside
};

struct ConvModel {
    std::vector<float> positions;  // x, y, z
    std::vector<ConvPart> parts;
    std::vector<ConvTexture> textures;
    std::vector<ConvImage> images;
    uint64_t triangles = 0;
    uint64_t earTestsLeft = 200000000;  // see mesh_build
};

// What went wrong, for "FILE:LINE: reason" (no line when it is 0).
struct ConvError {
    std::string file;
    uint32_t line = 0;
    std::string reason;
};

// Bounds on what one input may make, whatever it holds: a model the game can
// read (its file limit holds about 1.7 million triangles), reached by however
// many instances of a node.
// A file's numbers are held as doubles, up to 4 bytes of them per byte of
// text ("0 0 0 ..."), and nodes and fields are counted against bounds of
// their own: 128 MB of text may take about a gigabyte.
constexpr uint64_t kConvMaxInputBytes = uint64_t(128) << 20;
constexpr uint64_t kConvMaxNodes = 1000000;
constexpr uint64_t kConvMaxFields = 4000000;
constexpr uint64_t kConvMaxTriangles = 2000000;
constexpr uint64_t kConvMaxPositions = 4000000;
constexpr uint64_t kConvMaxNodeVisits = 4000000;
constexpr int kConvMaxDepth = 100;
constexpr uint32_t kConvMaxImageSide = 8192;

// The readers: path names the file in messages and anchors its textures.
// 1 with the model filled, 0 with error set.
int ReadVrml1(const std::string& path, const std::string& text, ConvModel* model, ConvError* error);

// One MTL material as OBJ faces use it.
struct ObjMaterial {
    std::string name;
    float diffuse[3] = {0.8f, 0.8f, 0.8f};
    float transparency = 0.0f;
    std::string texture;  // resolved path, empty for none
    uint32_t textureLine = 0;
};
int ReadMtl(const std::string& path, const std::string& text, std::vector<ObjMaterial>* materials, ConvError* error);
// The MTL files an OBJ names are fetched through this: the text of a path,
// 0 with error set when there is none.
using ReadTextFile = int (*)(const std::string& path, std::string* text, ConvError* error);
int ReadObj(const std::string& path, const std::string& text, ReadTextFile readFile, ConvModel* model,
            ConvError* error);

// Building face sets: a polygon of one shape, its corners' points (indices
// into the model's positions), optional normals and texture coordinates.
struct ConvPolygon {
    std::vector<uint32_t> positions;
    std::vector<std::array<float, 3>> normals;  // empty: made from the shape
    std::vector<std::array<float, 2>> uvs;      // empty: made from the shape's extent
    int part = 0;
};
// Triangulates the polygons of one shape into their parts, with normals made
// where missing (smooth across edges that bend less than creaseAngle) and
// texture coordinates made from the shape's extent where missing.
// 0 with error's reason when the model would pass kConvMaxTriangles.
int AddShape(ConvModel* model, std::vector<ConvPolygon>* polygons, double creaseAngle, ConvError* error);
// The texture coordinates a shape without them is given at a point: s along
// the largest extent of its box, t along the second, as VRML 1.0 has it.
struct ConvBox {
    double low[3] = {0, 0, 0};
    double high[3] = {0, 0, 0};
};
std::array<float, 2> BoxUV(const ConvBox& box, const float* point);

// Images: PNG (through libpng) or BMP of any common kind, from bytes.
// 1 with the image, 0 with the reason.
int DecodeImage(const std::vector<unsigned char>& bytes, ConvImage* image, std::string* reason);
