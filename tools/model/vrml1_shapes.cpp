#include <cmath>

#include "tools/model/vrml1.h"

// The four primitive shapes of VRML 1.0 as polygons, their normals and
// texture coordinates as the format lays a texture on them: a cube's on each
// face, and around a sphere, cylinder or cone from the back (-z), counter-
// clockwise seen from above. Faces run counter-clockwise seen from outside.

namespace {

constexpr int kSlices = 24;
constexpr int kStacks = 12;
constexpr double kPi = 3.14159265358979323846;

double Field(const V1Node& node, const char* name, double fallback) {
    const V1Field* f = node.Field(name);
    return f && !f->numbers.empty() ? f->numbers[0] : fallback;
}

// Whether the parts field names the part (or ALL); all parts without one.
bool HasPart(const V1Node& node, const char* part) {
    const V1Field* f = node.Field("parts");
    if (!f || f->words.empty()) return true;
    for (const std::string& w : f->words) {
        if (w == part || w == "ALL") return true;
    }
    return false;
}

uint32_t AddPoint(V1Shape* shape, double x, double y, double z) {
    shape->points.push_back({x, y, z});
    return uint32_t(shape->points.size() - 1);
}

void Cube(const V1Node& node, V1Shape* shape) {
    const double x = Field(node, "width", 2) / 2, y = Field(node, "height", 2) / 2, z = Field(node, "depth", 2) / 2;
    // Front, back, left, right, top, bottom: the parts' order.
    const double corners[6][4][3] = {
        {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}},     {{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}},
        {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}}, {{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}},
        {{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}},     {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}};
    const double normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const double uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        V1Shape::Face face;
        face.part = f;
        for (int c = 0; c < 4; ++c) {
            face.corners.push_back(AddPoint(shape, corners[f][c][0], corners[f][c][1], corners[f][c][2]));
            face.normals.push_back({normals[f][0], normals[f][1], normals[f][2]});
            face.uvs.push_back({uvs[c][0], uvs[c][1]});
        }
        shape->faces.push_back(face);
    }
}

// The point of angle theta around the y axis from -z, counter-clockwise
// seen from above, at distance radius.
void Around(double theta, double radius, double* x, double* z) {
    *x = -radius * std::sin(theta);
    *z = -radius * std::cos(theta);
}

void Sphere(const V1Node& node, V1Shape* shape) {
    const double r = Field(node, "radius", 1);
    // Rings from the top; each ring's first point again at its end, for the seam's texture.
    uint32_t ring[kStacks + 1][kSlices + 1];
    std::array<double, 3> normal[kStacks + 1][kSlices + 1];
    for (int i = 0; i <= kStacks; ++i) {
        const double phi = kPi * i / kStacks;
        for (int j = 0; j <= kSlices; ++j) {
            double x, z;
            Around(2 * kPi * j / kSlices, std::sin(phi), &x, &z);
            const double y = std::cos(phi);
            ring[i][j] = AddPoint(shape, r * x, r * y, r * z);
            normal[i][j] = {x, y, z};
        }
    }
    for (int i = 0; i < kStacks; ++i) {
        for (int j = 0; j < kSlices; ++j) {
            V1Shape::Face face;
            const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (const auto& c : corners) {
                // The poles' quads are triangles: one corner of each pair at the pole.
                if ((i == 0 && c[0] == 0 && c[1] == j + 1) || (i == kStacks - 1 && c[0] == kStacks && c[1] == j + 1)) {
                    continue;
                }
                face.corners.push_back(ring[c[0]][c[1]]);
                face.normals.push_back(normal[c[0]][c[1]]);
                face.uvs.push_back({double(c[1]) / kSlices, 1 - double(c[0]) / kStacks});
            }
            shape->faces.push_back(face);
        }
    }
}

// The side of a cylinder (apex false) or cone (apex true) from y0 to y1.
void Side(V1Shape* shape, double r0, double r1, double y0, double y1, bool apex, int part) {
    const double slope = std::atan2(r0 - r1, y1 - y0);
    for (int j = 0; j < kSlices; ++j) {
        V1Shape::Face face;
        face.part = part;
        const double t0 = 2 * kPi * j / kSlices, t1 = 2 * kPi * (j + 1) / kSlices, mid = (t0 + t1) / 2;
        const struct {
            double theta, radius, y, s, t;
        } corners[4] = {{t0, r0, y0, double(j) / kSlices, 0},
                        {t1, r0, y0, double(j + 1) / kSlices, 0},
                        {t1, r1, y1, double(j + 1) / kSlices, 1},
                        {t0, r1, y1, double(j) / kSlices, 1}};
        for (int c = 0; c < 4; ++c) {
            if (apex && c == 3) break;
            const double theta = apex && c == 2 ? mid : corners[c].theta;
            double x, z, nx, nz;
            Around(theta, corners[c].radius, &x, &z);
            Around(theta, std::cos(slope), &nx, &nz);
            face.corners.push_back(AddPoint(shape, x, corners[c].y, z));
            face.normals.push_back({nx, std::sin(slope), nz});
            face.uvs.push_back({apex && c == 2 ? (j + 0.5) / kSlices : corners[c].s, corners[c].t});
        }
        shape->faces.push_back(face);
    }
}

// A disc at y facing up or down, its texture as seen from that side.
void Disc(V1Shape* shape, double r, double y, bool up, int part) {
    if (!(r > 0)) return;
    V1Shape::Face face;
    face.part = part;
    for (int k = 0; k < kSlices; ++k) {
        const int j = up ? k : kSlices - k;
        double x, z;
        Around(2 * kPi * j / kSlices, r, &x, &z);
        face.corners.push_back(AddPoint(shape, x, y, z));
        face.normals.push_back({0, up ? 1.0 : -1.0, 0});
        face.uvs.push_back({0.5 + x / (2 * r), up ? 0.5 - z / (2 * r) : 0.5 + z / (2 * r)});
    }
    shape->faces.push_back(face);
}

}  // namespace

void MakePrimitive(const V1Node& node, V1Shape* shape) {
    if (node.type == "Cube") {
        Cube(node, shape);
    } else if (node.type == "Sphere") {
        Sphere(node, shape);
    } else if (node.type == "Cylinder") {
        const double r = Field(node, "radius", 1), h = Field(node, "height", 2) / 2;
        if (HasPart(node, "SIDES")) Side(shape, r, r, -h, h, false, 0);
        if (HasPart(node, "TOP")) Disc(shape, r, h, true, 1);
        if (HasPart(node, "BOTTOM")) Disc(shape, r, -h, false, 2);
    } else {
        const double r = Field(node, "bottomRadius", 1), h = Field(node, "height", 2) / 2;
        if (HasPart(node, "SIDES")) Side(shape, r, 0, -h, h, true, 0);
        if (HasPart(node, "BOTTOM")) Disc(shape, r, -h, false, 1);
    }
}
