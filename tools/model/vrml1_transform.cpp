/*
 * Makes 4x4 matrices that act on column vectors: the entry at a row and column is m[col * 4 +
 * row]. NodeTransform reads a node's numbers, builds the elementary matrices from them and joins
 * these with Multiply, whose right factor acts first. Nothing is kept between calls; accumulating
 * over several nodes is the caller's job.
 */
#include <cmath>

#include "tools/model/vrml1.h"

// The transform nodes of VRML 1.0 as matrices, each field's default where
// the node leaves it out.

namespace {

// Writes only the last column and relies on a new V1Matrix being the identity, as Scaling and
// Rotation do.
V1Matrix Translation(double x, double y, double z) {
    V1Matrix t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

V1Matrix Scaling(double x, double y, double z) {
    V1Matrix s;
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    return s;
}

// A rotation about axis (x, y, z) by angle radians.
V1Matrix Rotation(double x, double y, double z, double angle) {
    V1Matrix r;
    const double length = std::sqrt(x * x + y * y + z * z);
    // An axis of no length, or one that is not a number, gives no rotation instead of a division
    // by zero.
    if (!(length > 0)) return r;
    x /= length;
    y /= length;
    z /= length;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double rows[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                               {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                               {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    // The table is laid out by rows, the matrix by columns. A quarter turn about z has rows[1][0]
    // = 1, stored in m[1], which takes +x to +y.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) r.m[col * 4 + row] = rows[row][col];
    }
    return r;
}

// The fallback goes by single number, so a field that is too short keeps what it has and takes
// defaults for the rest.
double Number(const V1Node& node, const char* name, size_t i, double fallback) {
    const V1Field* f = node.Field(name);
    return f && i < f->numbers.size() ? f->numbers[i] : fallback;
}

V1Matrix RotationOf(const V1Node& node, const char* name) {
    return Rotation(Number(node, name, 0, 0), Number(node, name, 1, 0), Number(node, name, 2, 1),
                    Number(node, name, 3, 0));
}

V1Matrix ScalingOf(const V1Node& node) {
    return Scaling(Number(node, "scaleFactor", 0, 1), Number(node, "scaleFactor", 1, 1),
                   Number(node, "scaleFactor", 2, 1));
}

V1Matrix TranslationOf(const V1Node& node) {
    return Translation(Number(node, "translation", 0, 0), Number(node, "translation", 1, 0),
                       Number(node, "translation", 2, 0));
}

}  // namespace

// The product a * b: b acts on a point first, then a.
V1Matrix Multiply(const V1Matrix& a, const V1Matrix& b) {
    V1Matrix r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

// Texture2Transform is left out on purpose of this list: it moves texture coordinates, not points.
bool IsTransformNode(const std::string& type) {
    return type == "Transform" || type == "Translation" || type == "Rotation" || type == "Scale" ||
           type == "MatrixTransform";
}

V1Matrix NodeTransform(const V1Node& node) {
    const std::string& t = node.type;
    if (t == "Translation") return TranslationOf(node);
    if (t == "Rotation") return RotationOf(node, "rotation");
    if (t == "Scale") return ScalingOf(node);
    if (t == "MatrixTransform") {
        V1Matrix m;
        const V1Field* f = node.Field("matrix");
        // The numbers are copied in file order, so the last four become the last column, with the
        // translation. Any other count leaves the matrix as it began.
        if (f && f->numbers.size() == 16) {
            for (int i = 0; i < 16; ++i) m.m[i] = f->numbers[size_t(i)];
        }
        return m;
    }
    if (t == "Texture2Transform") {
        // About the centre: scale, then rotate, then move.
        const double cx = Number(node, "center", 0, 0), cy = Number(node, "center", 1, 0);
        // Each step multiplies from the left and so acts after those before it. With centre (0.5,
        // 0.5) and scale 2, (1, 1) goes to (0.5, 0.5), (1, 1) and then (1.5, 1.5).
        V1Matrix m = Translation(-cx, -cy, 0);
        m = Multiply(Scaling(Number(node, "scaleFactor", 0, 1), Number(node, "scaleFactor", 1, 1), 1), m);
        m = Multiply(Rotation(0, 0, 1, Number(node, "rotation", 0, 0)), m);
        return Multiply(Translation(cx + Number(node, "translation", 0, 0), cy + Number(node, "translation", 1, 0), 0), m);
    }
    // Transform: T * C * R * SR * S * -SR * -C, applied to the points right to left.
    const double c[3] = {Number(node, "center", 0, 0), Number(node, "center", 1, 0), Number(node, "center", 2, 0)};
    V1Matrix m = Multiply(TranslationOf(node), Translation(c[0], c[1], c[2]));
    m = Multiply(m, RotationOf(node, "rotation"));
    const V1Matrix orientation = RotationOf(node, "scaleOrientation");
    m = Multiply(m, orientation);
    m = Multiply(m, ScalingOf(node));
    // A rotation's inverse is its transpose.
    V1Matrix back = orientation;
    // Only the 3x3 part is transposed; the copy already holds the rest.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) back.m[j * 4 + i] = orientation.m[i * 4 + j];
    }
    m = Multiply(m, back);
    return Multiply(m, Translation(-c[0], -c[1], -c[2]));
}
