#include <cmath>

#include "tools/assets/models.h"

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
        AddTriangle(mesh, pavilion, tip, low1, low0);
        AddQuad(mesh, band, low0, low1, high1, high0);
        AddQuad(mesh, k % 2 ? crownDeep : crownLight, high0, high1, top1, top0);
        AddTriangle(mesh, table, centre, top0, top1);
    }
    return mesh;
}
