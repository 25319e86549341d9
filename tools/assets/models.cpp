// The meshes: shared pools and shapes, the robot and the prize.
#include <cmath>

#include "tools/assets/assets.h"

static Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

static Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Searches the pool from the front and appends the value only when nothing matches. Entries are
// never moved to another position, so an index handed out earlier keeps its meaning.
template <typename T, typename Same>
static int Intern(std::vector<T>& pool, T value, Same same) {
    for (size_t i = 0; i < pool.size(); ++i) {
        if (same(pool[i], value)) return static_cast<int>(i);
    }
    pool.push_back(value);
    return static_cast<int>(pool.size() - 1);
}

// An absolute tolerance, so points worked out by different sums share one entry: a cosine that
// comes out as 6e-17 still matches 0.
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
    // An index rather than a reference, because a later emplace_back may move the sets in memory.
    return static_cast<int>(mesh.faceSets.size() - 1);
}

// set must be an index from AddFaceSet on the same mesh. Corners are appended three to a triangle,
// and the writer reads them back in threes.
static void AddCorners(Mesh& mesh, int set, int normal, Vec3 p, Vec2 st) {
    Corner corner{AddVertex(mesh, p), normal, AddTexCoord(mesh, st)};
    mesh.faceSets[set].corners.push_back(corner);
}

// The cross product points to the side from which a, b, c run counterclockwise. On the front of a
// box w wide and h high the edges are (w, 0, 0) and (w, h, 0), giving (0, 0, wh) and, scaled, (0,
// 0, 1). The points must not lie in one line, or the length is 0.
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

// Splits the quad along a-c into abc and acd. Both take the normal of abc, so d has to lie in the
// same plane.
void AddQuad(Mesh& mesh, int set, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td) {
    int n = FaceNormal(mesh, a, b, c);
    AddCorners(mesh, set, n, a, ta);
    AddCorners(mesh, set, n, b, tb);
    AddCorners(mesh, set, n, c, tc);
    AddCorners(mesh, set, n, a, ta);
    AddCorners(mesh, set, n, c, tc);
    AddCorners(mesh, set, n, d, td);
}

// In the corner names 0 means lo and 1 means hi, in the order x, y, z. lo must be the smaller on
// each axis for the faces to point outwards. omit holds one bit for each face to leave out.
void AddBox(Mesh& mesh, int set, Vec3 lo, Vec3 hi, int omit) {
    Vec3 p000{lo.x, lo.y, lo.z}, p100{hi.x, lo.y, lo.z}, p010{lo.x, hi.y, lo.z}, p110{hi.x, hi.y, lo.z};
    Vec3 p001{lo.x, lo.y, hi.z}, p101{hi.x, lo.y, hi.z}, p011{lo.x, hi.y, hi.z}, p111{hi.x, hi.y, hi.z};
    if (!(omit & kFront)) AddQuad(mesh, set, p001, p101, p111, p011);
    if (!(omit & kBack)) AddQuad(mesh, set, p100, p000, p010, p110);
    if (!(omit & kRight)) AddQuad(mesh, set, p101, p100, p110, p111);
    if (!(omit & kLeft)) AddQuad(mesh, set, p000, p001, p011, p010);
    if (!(omit & kTop)) AddQuad(mesh, set, p011, p111, p110, p010);
    if (!(omit & kBottom)) AddQuad(mesh, set, p000, p100, p101, p001);
}

// Mirrored pairs (arms, legs, feet) are written for the +x side and reflected.
static void AddMirroredBoxes(Mesh& mesh, int set, Vec3 lo, Vec3 hi) {
    AddBox(mesh, set, lo, hi);
    // Negating swaps the ends, so -hi.x becomes the low x: 0.28 to 0.38 turns into -0.38 to -0.28,
    // and the faces still point outwards.
    AddBox(mesh, set, {-hi.x, lo.y, lo.z}, {-lo.x, hi.y, hi.z});
}

Mesh MakeRobot() {
    Mesh mesh;
    // The game lights at about twice these colours, so they stay well below 1.
    const Vec3 steel{0.3, 0.33, 0.38}, darkSteel{0.18, 0.19, 0.23};

    int body = AddFaceSet(mesh, steel);
    AddBox(mesh, body, {-0.28, 0.42, -0.18}, {0.28, 1.08, 0.18});

    int head = AddFaceSet(mesh, {0.34, 0.37, 0.42});
    // kFront is left out because the face plate below fills that same rectangle at z = 0.17.
    AddBox(mesh, head, {-0.22, 1.16, -0.17}, {0.22, 1.48, 0.17}, kFront);

    // The front of the head is the textured face plate: eyes and mouth.
    int face = AddFaceSet(mesh, {0.45, 0.45, 0.45});
    mesh.faceSets[face].textureName = "robotface.bmp";
    AddQuad(mesh, face, {-0.22, 1.16, 0.17}, {0.22, 1.16, 0.17}, {0.22, 1.48, 0.17}, {-0.22, 1.48, 0.17});

    int limbs = AddFaceSet(mesh, darkSteel);
    AddBox(mesh, limbs, {-0.07, 1.08, -0.07}, {0.07, 1.16, 0.07});
    AddMirroredBoxes(mesh, limbs, {0.28, 0.52, -0.07}, {0.38, 1.04, 0.07});
    AddMirroredBoxes(mesh, limbs, {0.06, 0.04, -0.08}, {0.2, 0.42, 0.08});
    AddMirroredBoxes(mesh, limbs, {0.22, 1.27, -0.05}, {0.26, 1.37, 0.05});
    AddBox(mesh, limbs, {-0.015, 1.48, -0.015}, {0.015, 1.54, 0.015});

    int hands = AddFaceSet(mesh, {0.45, 0.33, 0.1});
    AddMirroredBoxes(mesh, hands, {0.27, 0.4, -0.09}, {0.39, 0.52, 0.09});
    // A chest panel in the colour of the hands; its back would lie hidden against the body's front
    // at z = 0.18.
    AddBox(mesh, hands, {-0.14, 0.7, 0.18}, {0.14, 0.94, 0.21}, kBack);

    int feet = AddFaceSet(mesh, {0.1, 0.1, 0.12});
    AddMirroredBoxes(mesh, feet, {0.04, -0.1, -0.1}, {0.22, 0.04, 0.16});

    int lamp = AddFaceSet(mesh, {0.5, 0.06, 0.04});
    AddBox(mesh, lamp, {-0.04, 1.54, -0.04}, {0.04, 1.6, 0.04});

    // Drawn last, so the blended visor lies over the eyes already drawn.
    int visor = AddFaceSet(mesh, {0.12, 0.35, 0.45});
    mesh.faceSets[visor].transparency = 0.7;
    AddBox(mesh, visor, {-0.2, 1.3, 0.17}, {0.2, 1.42, 0.22}, kBack);
    return mesh;
}

// A cut gem, eight-sided: a pointed pavilion below, a straight band and a
// crown of facets up to a flat table. Per-facet normals make it sparkle as it
// spins; alternating crown colours make the spin visible.
Mesh MakePrize() {
    const int sides = 8;
    const double pi = 3.14159265358979323846;
    const double tipY = -0.05, bandLowY = 0.2, bandHighY = 0.32, tableY = 0.55;
    const double bandRadius = 0.2, tableRadius = 0.1;
    Mesh mesh;
    int pavilion = AddFaceSet(mesh, {0.05, 0.4, 0.25});
    int band = AddFaceSet(mesh, {0.5, 0.38, 0.08});
    int crownLight = AddFaceSet(mesh, {0.15, 0.5, 0.35});
    int crownDeep = AddFaceSet(mesh, {0.06, 0.38, 0.26});
    int table = AddFaceSet(mesh, {0.3, 0.5, 0.42});

    // k % sides makes corner 8 exactly corner 0, which closes the gem. Corner 0 is at 22.5 degrees
    // and corner 7 at 337.5, with +z midway between them.
    auto ring = [&](int k, double radius, double y) {
        // Half a step round, so a flat side faces +z.
        double a = (k % sides + 0.5) * 2.0 * pi / sides;
        return Vec3{radius * std::sin(a), y, radius * std::cos(a)};
    };
    const Vec3 tip{0.0, tipY, 0.0}, centre{0.0, tableY, 0.0};
    for (int k = 0; k < sides; ++k) {
        Vec3 low0 = ring(k, bandRadius, bandLowY), low1 = ring(k + 1, bandRadius, bandLowY);
        Vec3 high0 = ring(k, bandRadius, bandHighY), high1 = ring(k + 1, bandRadius, bandHighY);
        Vec3 top0 = ring(k, tableRadius, tableY), top1 = ring(k + 1, tableRadius, tableY);
        // This facet faces down and outwards, so low1 comes before low0, the reverse of the order
        // used for the table.
        AddTriangle(mesh, pavilion, tip, low1, low0);
        AddQuad(mesh, band, low0, low1, high1, high0);
        // The two level edges are parallel, so the quad is flat, as AddQuad needs. With an even
        // number of sides the colours also alternate across the join: facet 7 is deep, facet 0
        // light.
        AddQuad(mesh, k % 2 ? crownDeep : crownLight, high0, high1, top1, top0);
        AddTriangle(mesh, table, centre, top0, top1);
    }
    return mesh;
}
