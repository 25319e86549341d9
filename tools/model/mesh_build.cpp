#include <cmath>
#include <unordered_map>

#include "tools/model/convert.h"

// Face sets from polygons: triangles, and the normals and texture
// coordinates a modeller's file may leave out.

namespace {

using Vec = std::array<double, 3>;

// Ear clipping costs up to the cube of a face's corners, so a model has a
// budget of corner tests (ConvModel::earTestsLeft); past it, and for a face
// of more than kEarCorners, faces are fanned. That keeps any input to about
// a second of it.
constexpr size_t kEarCorners = 1000;
// A point shared by more faces than this is smoothed over all of them: the
// crease test costs the square of the faces at a point.
constexpr size_t kCreaseFaces = 64;

Vec Point(const ConvModel& model, uint32_t index) {
    const float* p = &model.positions[size_t(index) * 3];
    return {p[0], p[1], p[2]};
}

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The polygon's normal by Newell's sum, of its area's length; zero for a
// polygon of no area.
Vec NewellNormal(const ConvModel& model, const std::vector<uint32_t>& corners) {
    Vec n{0, 0, 0};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec a = Point(model, corners[i]);
        const Vec b = Point(model, corners[(i + 1) % corners.size()]);
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

Vec Unit(const Vec& v) {
    const double length = std::sqrt(Dot(v, v));
    if (!(length > 0) || !std::isfinite(length)) return {0, 0, 1};
    return {v[0] / length, v[1] / length, v[2] / length};
}

// The polygon's corners in 2D, dropped along the normal's largest axis and
// turned so the polygon runs counter-clockwise there.
std::vector<std::array<double, 2>> Flatten(const ConvModel& model, const std::vector<uint32_t>& corners, const Vec& n) {
    int axis = 0;
    if (std::fabs(n[1]) > std::fabs(n[axis])) axis = 1;
    if (std::fabs(n[2]) > std::fabs(n[axis])) axis = 2;
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const bool flip = n[axis] < 0;
    std::vector<std::array<double, 2>> flat;
    for (const uint32_t c : corners) {
        const Vec p = Point(model, c);
        flat.push_back({p[u], flip ? -p[v] : p[v]});
    }
    return flat;
}

double Turn(const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

bool Convex(const std::vector<std::array<double, 2>>& flat) {
    const size_t n = flat.size();
    for (size_t i = 0; i < n; ++i) {
        if (Turn(flat[i], flat[(i + 1) % n], flat[(i + 2) % n]) < 0) return false;
    }
    return true;
}

bool Inside(const std::array<double, 2>& p, const std::array<double, 2>& a, const std::array<double, 2>& b,
            const std::array<double, 2>& c) {
    return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

// Corner triples of the polygon's triangles: a fan from the first corner for
// a convex polygon (what every modeller means by it), ears clipped for any
// other, the fan again where no ear is left (a polygon that crosses itself).
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<std::array<double, 2>>& flat, uint64_t* budget) {
    std::vector<std::array<size_t, 3>> triangles;
    const size_t n = flat.size();
    if (n == 3 || n > kEarCorners || Convex(flat)) {
        for (size_t i = 1; i + 1 < n; ++i) triangles.push_back({0, i, i + 1});
        return triangles;
    }
    std::vector<size_t> left(n);
    for (size_t i = 0; i < n; ++i) left[i] = i;
    size_t misses = 0;
    size_t i = 0;
    while (left.size() > 3 && misses < left.size() && *budget > left.size()) {
        const size_t m = left.size();
        const size_t a = left[(i + m - 1) % m], b = left[i % m], c = left[(i + 1) % m];
        bool ear = Turn(flat[a], flat[b], flat[c]) > 0;
        *budget -= ear ? m : 1;
        for (size_t k = 0; ear && k < m; ++k) {
            const size_t p = left[k];
            if (p != a && p != b && p != c && Inside(flat[p], flat[a], flat[b], flat[c])) ear = false;
        }
        if (ear) {
            triangles.push_back({a, b, c});
            left.erase(left.begin() + long(i % m));
            misses = 0;
        } else {
            ++i;
            ++misses;
        }
        i %= left.size();
    }
    if (left.size() == 3) {
        triangles.push_back({left[0], left[1], left[2]});
    } else {
        for (size_t k = 1; k + 1 < left.size(); ++k) triangles.push_back({left[0], left[k], left[k + 1]});
    }
    return triangles;
}

}  // namespace

std::array<float, 2> BoxUV(const ConvBox& box, const float* point) {
    int order[3] = {0, 1, 2};
    double size[3];
    for (int i = 0; i < 3; ++i) size[i] = box.high[i] - box.low[i];
    // The largest extent first, the earlier axis on a tie.
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            if (size[order[j]] > size[order[i]]) std::swap(order[i], order[j]);
        }
    }
    const double largest = size[order[0]];
    if (!(largest > 0)) return {0.0f, 0.0f};
    return {float((point[order[0]] - box.low[order[0]]) / largest),
            float((point[order[1]] - box.low[order[1]]) / largest)};
}

int AddShape(ConvModel* model, std::vector<ConvPolygon>* polygons, double creaseAngle, ConvError* error) {
    std::vector<Vec> faceNormals(polygons->size());
    std::unordered_map<uint32_t, std::vector<uint32_t>> facesAt;
    ConvBox box;
    bool boxed = false;
    bool needsNormals = false;
    for (size_t f = 0; f < polygons->size(); ++f) {
        const ConvPolygon& polygon = (*polygons)[f];
        faceNormals[f] = NewellNormal(*model, polygon.positions);
        needsNormals = needsNormals || polygon.normals.empty();
        for (const uint32_t p : polygon.positions) {
            const Vec point = Point(*model, p);
            for (int a = 0; a < 3; ++a) {
                if (!boxed || point[a] < box.low[a]) box.low[a] = point[a];
                if (!boxed || point[a] > box.high[a]) box.high[a] = point[a];
            }
            boxed = true;
        }
    }
    if (needsNormals) {
        for (size_t f = 0; f < polygons->size(); ++f) {
            if (!(*polygons)[f].normals.empty()) continue;
            for (const uint32_t p : (*polygons)[f].positions) {
                std::vector<uint32_t>& faces = facesAt[p];
                if (faces.empty() || faces.back() != f) faces.push_back(uint32_t(f));
            }
        }
    }
    const double cosCrease = std::cos(creaseAngle);
    std::unordered_map<uint32_t, Vec> hubSums;
    for (size_t f = 0; f < polygons->size(); ++f) {
        ConvPolygon& polygon = (*polygons)[f];
        const size_t n = polygon.positions.size();
        if (n < 3) continue;
        model->triangles += n - 2;
        if (model->triangles > kConvMaxTriangles) {
            error->reason = "it makes more than " + std::to_string(kConvMaxTriangles) + " triangles, more than the game holds";
            return 0;
        }
        const Vec own = Unit(faceNormals[f]);
        if (polygon.normals.empty()) {
            for (const uint32_t p : polygon.positions) {
                // Smooth across the faces at this point that bend less than
                // the crease angle from this one; flat where none do.
                Vec sum{0, 0, 0};
                const std::vector<uint32_t>& faces = facesAt[p];
                if (faces.size() > kCreaseFaces) {
                    auto cached = hubSums.find(p);
                    if (cached == hubSums.end()) {
                        for (const uint32_t g : faces) {
                            for (int a = 0; a < 3; ++a) sum[a] += faceNormals[g][a];
                        }
                        cached = hubSums.emplace(p, sum).first;
                    }
                    sum = cached->second;
                } else {
                    for (const uint32_t g : faces) {
                        if (g == f || Dot(own, Unit(faceNormals[g])) >= cosCrease) {
                            for (int a = 0; a < 3; ++a) sum[a] += faceNormals[g][a];
                        }
                    }
                }
                const Vec u = Unit(Dot(sum, sum) > 0 ? sum : own);
                polygon.normals.push_back({float(u[0]), float(u[1]), float(u[2])});
            }
        }
        if (polygon.uvs.empty()) {
            for (const uint32_t p : polygon.positions) polygon.uvs.push_back(BoxUV(box, &model->positions[size_t(p) * 3]));
        }
        ConvPart& part = model->parts[size_t(polygon.part)];
        for (const auto& t : Triangulate(Flatten(*model, polygon.positions, faceNormals[f]), &model->earTestsLeft)) {
            for (const size_t c : t) {
                ConvCorner corner;
                corner.position = polygon.positions[c];
                for (int a = 0; a < 3; ++a) corner.normal[a] = polygon.normals[c][a];
                corner.uv[0] = polygon.uvs[c][0];
                corner.uv[1] = polygon.uvs[c][1];
                part.corners.push_back(corner);
            }
        }
    }
    return 1;
}
