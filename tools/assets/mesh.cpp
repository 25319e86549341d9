/*
 * Builds triangle meshes whose corners are indices into shared pools. AddBox is made of quads, and
 * quads and triangles go through AddCorners, which looks up or adds the point and texture
 * coordinate and appends the corner to a face set. AddFaceSet must be called first, since the
 * shapes need the index it returns.
 */
#include "tools/assets/mesh.h"

#include <cmath>

static Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

static Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A linear search for the first match. Pools grow at the end, so indices already handed out stay
// valid.
template <typename T, typename Same>
static int Intern(std::vector<T>& pool, T value, Same same) {
    for (size_t i = 0; i < pool.size(); ++i) {
        if (same(pool[i], value)) return static_cast<int>(i);
    }
    pool.push_back(value);
    return static_cast<int>(pool.size() - 1);
}

// The tolerance lets values that differ by rounding share one pool entry.
static bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }

int AddVertex(Mesh& mesh, Vec3 point) {
    return Intern(mesh.vertices, point, [](Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); });
}

int AddNormal(Mesh& mesh, Vec3 normal) {
    return Intern(mesh.normals, normal, [](Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); });
}

int AddTexCoord(Mesh& mesh, Vec2 st) {
    return Intern(mesh.texCoords, st, [](Vec2 a, Vec2 b) { return Near(a.s, b.s) && Near(a.t, b.t); });
}

int AddFaceSet(Mesh& mesh, Vec3 diffuse) {
    mesh.faceSets.emplace_back();
    mesh.faceSets.back().diffuse = diffuse;
    return static_cast<int>(mesh.faceSets.size() - 1);
}

static void AddCorners(Mesh& mesh, int set, int normal, Vec3 p, Vec2 st) {
    Corner corner{AddVertex(mesh, p), normal, AddTexCoord(mesh, st)};
    mesh.faceSets[set].corners.push_back(corner);
}

// (0,0,0), (1,0,0), (0,1,0) give (0,0,1). The points must not lie on one line, as the length would
// be 0.
static int FaceNormal(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = Cross(Sub(b, a), Sub(c, a));
    double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return AddNormal(mesh, {n.x / length, n.y / length, n.z / length});
}

void AddTriangle(Mesh& mesh, int set, Vec3 a, Vec3 b, Vec3 c) {
    int n = FaceNormal(mesh, a, b, c);
    AddCorners(mesh, set, n, a, {0, 0});
    AddCorners(mesh, set, n, b, {1, 0});
    AddCorners(mesh, set, n, c, {0.5, 1});
}

// Splits the quad along a-c into a, b, c and a, c, d. Both halves use the normal of the first, so
// d must lie in its plane.
void AddQuad(Mesh& mesh, int set, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td) {
    int n = FaceNormal(mesh, a, b, c);
    AddCorners(mesh, set, n, a, ta);
    AddCorners(mesh, set, n, b, tb);
    AddCorners(mesh, set, n, c, tc);
    AddCorners(mesh, set, n, a, ta);
    AddCorners(mesh, set, n, c, tc);
    AddCorners(mesh, set, n, d, td);
}

void AddBox(Mesh& mesh, int set, Vec3 lo, Vec3 hi, int omit) {
    // The digits stand for x, y and z, with 0 for lo and 1 for hi.
    Vec3 p000{lo.x, lo.y, lo.z}, p100{hi.x, lo.y, lo.z}, p010{lo.x, hi.y, lo.z}, p110{hi.x, hi.y, lo.z};
    Vec3 p001{lo.x, lo.y, hi.z}, p101{hi.x, lo.y, hi.z}, p011{lo.x, hi.y, hi.z}, p111{hi.x, hi.y, hi.z};
    // The four upright sides start at their lower left corner seen from outside, so the default
    // texture coordinates stand upright on them.
    if (!(omit & kFront)) AddQuad(mesh, set, p001, p101, p111, p011);
    if (!(omit & kBack)) AddQuad(mesh, set, p100, p000, p010, p110);
    if (!(omit & kRight)) AddQuad(mesh, set, p101, p100, p110, p111);
    if (!(omit & kLeft)) AddQuad(mesh, set, p000, p001, p011, p010);
    if (!(omit & kTop)) AddQuad(mesh, set, p011, p111, p110, p010);
    if (!(omit & kBottom)) AddQuad(mesh, set, p000, p100, p101, p001);
}
