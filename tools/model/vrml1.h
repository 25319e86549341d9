#pragma once

// The VRML 1.0 reader's own parts: the file's nodes as parsed (vrml1_parse),
// walked with the state the format gives each shape (vrml1_walk).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/model/convert.h"

// A field's value as the file writes it: its numbers (hex ones too) and its
// words and strings, in order; which the node reads depends on the field.
struct V1Field {
    std::string name;
    std::vector<double> numbers;
    std::vector<std::string> words;
    uint32_t line = 0;
};

struct V1Node {
    std::string type;
    std::vector<V1Field> fields;
    std::vector<const V1Node*> children;  // owned by the file's list of nodes
    uint32_t line = 0;
    const V1Field* Field(const char* name) const {
        for (const V1Field& f : fields) {
            if (f.name == name) return &f;
        }
        return nullptr;
    }
};

struct V1File {
    std::vector<std::unique_ptr<V1Node>> nodes;  // every node parsed, owner of them all
    std::vector<const V1Node*> top;              // the nodes at the file's top
};

// Parses the text (header line included); 0 with error's line and reason.
int ParseVrml1(const std::string& text, V1File* file, ConvError* error);
// Walks the parsed file into the model.
int WalkVrml1(const std::string& path, const V1File& file, ConvModel* model, ConvError* error);

// A primitive shape (Cube, Sphere, Cylinder, Cone) as polygons in its own
// space: points, and per face its corners, their normals and texture
// coordinates, and the part of the shape it is (for PER_PART materials).
struct V1Shape {
    std::vector<std::array<double, 3>> points;
    struct Face {
        std::vector<uint32_t> corners;
        std::vector<std::array<double, 3>> normals;
        std::vector<std::array<double, 2>> uvs;
        int part = 0;
    };
    std::vector<Face> faces;
};
void MakePrimitive(const V1Node& node, V1Shape* shape);

// The transforms: 4 x 4 matrices, column-major as the format writes a
// MatrixTransform, applied to column vectors.
struct V1Matrix {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
// a * b: b applied first.
V1Matrix Multiply(const V1Matrix& a, const V1Matrix& b);
// Transform, Translation, Rotation, Scale or MatrixTransform.
bool IsTransformNode(const std::string& type);
// The matrix a transform node (or a Texture2Transform, in s and t) applies.
V1Matrix NodeTransform(const V1Node& node);
