/*
 * Turns VRML 1.0 text into the positions, parts, textures, images and polygons of a ConvModel.
 * ReadVrml1 parses the text and WalkVrml1 sends the top nodes through one Walker, whose Walk
 * either recurses, changes the State through Property, or hands a shape to FaceSet or Primitive.
 * These two take their points with TakePoints, choose a face set with Part and pass the polygons
 * to AddShape. The State and the Walker's maps point into the parsed file, which must outlive the
 * walk. Steps that can fail return 0, and that ends the whole walk.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <tuple>

#include "tools/model/vrml1.h"

// The walk of a VRML 1.0 file: properties (points, normals, texture
// coordinates, materials, textures, hints, transforms) accumulate in file
// order, a Separator keeps its own, and every shape is made into face sets
// with the state it meets. Points are taken into the model transformed,
// normals with the transform's inverse transpose.

namespace {

// How normals or materials are spread over a shape. Default is resolved where it is used: FaceSet
// reads it as PerVertexIndexed for normals and as the first material for materials.
enum class Binding { Default, Overall, PerPart, PerPartIndexed, PerFace, PerFaceIndexed, PerVertex, PerVertexIndexed };

// Only the first word counts; a missing or unknown one gives Default.
Binding BindingOf(const V1Node& node) {
    const V1Field* value = node.Field("value");
    if (!value || value->words.empty()) return Binding::Default;
    static const std::map<std::string, Binding> kNames = {
        {"DEFAULT", Binding::Default},       {"OVERALL", Binding::Overall},
        {"PER_PART", Binding::PerPart},      {"PER_PART_INDEXED", Binding::PerPartIndexed},
        {"PER_FACE", Binding::PerFace},      {"PER_FACE_INDEXED", Binding::PerFaceIndexed},
        {"PER_VERTEX", Binding::PerVertex},  {"PER_VERTEX_INDEXED", Binding::PerVertexIndexed}};
    const auto found = kNames.find(value->words[0]);
    return found == kNames.end() ? Binding::Default : found->second;
}

// What a shape meets at its place in the file. It holds only pointers to parsed nodes and fields,
// so a Separator can copy it cheaply. A null pointer means nothing is in force, and texture -1
// means none.
struct State {
    V1Matrix transform;
    const V1Field* points = nullptr;
    const V1Field* normals = nullptr;
    const V1Field* uvs = nullptr;
    const V1Node* material = nullptr;
    Binding materialBinding = Binding::Default;
    Binding normalBinding = Binding::Default;
    int texture = -1;
    V1Matrix uvTransform;
    bool clockwise = false;
    double creaseAngle = 0.5;
};

// The numbers of a field, or the default when the node has none.
double Number(const V1Node& node, const char* name, size_t i, double fallback) {
    const V1Field* f = node.Field(name);
    return f && i < f->numbers.size() ? f->numbers[i] : fallback;
}

struct Walker {
    const std::string& path;
    std::string folder;
    ConvModel* model;
    ConvError* error;
    uint64_t visits = 0;
    // Points already taken: one copy per list and transform.
    std::map<std::pair<const V1Field*, std::string>, uint32_t> taken;
    // Results of Texture by node, the -1 of an unusable one included, so a node met again through
    // USE adds nothing twice.
    std::map<const V1Node*, int> textures;
    // Index into model->parts by red, green, blue, transparency and texture.
    std::map<std::tuple<float, float, float, float, int>, int> parts;

    // Returns 0 so that a caller can record the error and leave in one statement.
    int Fail(uint32_t line, const std::string& why) {
        error->line = line;
        error->reason = why;
        return 0;
    }

    // The points of the state's list, transformed, as model indices from the first.
    int TakePoints(const State& s, uint32_t line, uint32_t* first) {
        // The key is the matrix's raw bytes, so only bit-equal transforms share a copy. A
        // difference in rounding merely costs a second copy.
        const std::string key(reinterpret_cast<const char*>(s.transform.m), sizeof s.transform.m);
        const auto found = taken.find({s.points, key});
        if (found != taken.end()) {
            *first = found->second;
            return 1;
        }
        // Numbers left over after the last full triple are dropped: 7 numbers make 2 points.
        const size_t count = s.points ? s.points->numbers.size() / 3 : 0;
        // Checked before the first push, so a refused list leaves the model's positions as they
        // were.
        if (model->positions.size() / 3 + count > kConvMaxPositions) {
            return Fail(line, "it makes more than " + std::to_string(kConvMaxPositions) + " points");
        }
        *first = uint32_t(model->positions.size() / 3);
        const double* m = s.transform.m;
        for (size_t i = 0; i < count; ++i) {
            const double* p = &s.points->numbers[i * 3];
            for (int row = 0; row < 3; ++row) {
                model->positions.push_back(float(m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row]));
            }
        }
        taken[{s.points, key}] = *first;
        return 1;
    }

    // The inverse transpose's rows applied to a normal, made unit again.
    std::array<float, 3> TransformNormal(const State& s, const double* n) const {
        const double* m = s.transform.m;
        const double a[3][3] = {{m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}};
        // Cofactors: the inverse transpose up to the determinant's factor.
        double c[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
                // The cyclic indices bring the cofactor's sign with them. For i = 0, j = 1 this is
                // a[1][2] * a[2][0] - a[1][0] * a[2][2], already negated.
                c[i][j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
            }
        }
        const double det = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
        double v[3];
        // Cofactors need no division by the determinant, so a flattening transform still works,
        // but its sign must be put back. Mirroring x gives cofactors (1, -1, -1) and determinant
        // -1; after the sign change, normal (1, 0, 0) becomes (-1, 0, 0).
        for (int i = 0; i < 3; ++i) v[i] = (c[i][0] * n[0] + c[i][1] * n[1] + c[i][2] * n[2]) * (det < 0 ? -1 : 1);
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A normal that the transform squashes to nothing, or that is not finite, becomes +z so
        // that no division by zero reaches the model.
        if (!(length > 0) || !std::isfinite(length)) return {0.0f, 0.0f, 1.0f};
        return {float(v[0] / length), float(v[1] / length), float(v[2] / length)};
    }

    std::array<float, 2> TransformUV(const State& s, const double* uv) const {
        const double* m = s.uvTransform.m;
        return {float(m[0] * uv[0] + m[4] * uv[1] + m[12]), float(m[1] * uv[0] + m[5] * uv[1] + m[13])};
    }

    // Determinant of the transform's 3x3 part. Below zero it mirrors, which turns every face's
    // winding round.
    double Determinant(const State& s) const {
        const double* m = s.transform.m;
        return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
    }

    // The face set for material k of the state: one per colour,
    // transparency and texture, in the order they are first met.
    int Part(const State& s, size_t k) {
        float diffuse[3] = {0.8f, 0.8f, 0.8f};
        float transparency = 0.0f;
        if (s.material) {
            const V1Field* d = s.material->Field("diffuseColor");
            if (d && !d->numbers.empty()) {
                const size_t colours = d->numbers.size() / 3;
                // Material numbers beyond the list wrap round: with 2 colours, k = 3 takes colour
                // 1. A list of fewer than three numbers has no full colour; it overwrites the
                // first channels and leaves the others at 0.8.
                const size_t i = colours ? k % colours : 0;
                for (int c = 0; c < 3 && i * 3 + c < d->numbers.size(); ++c) diffuse[c] = float(d->numbers[i * 3 + c]);
            }
            const V1Field* t = s.material->Field("transparency");
            // Transparency wraps by its own count, which may differ from the number of colours.
            if (t && !t->numbers.empty()) transparency = float(t->numbers[k % t->numbers.size()]);
        }
        const auto key = std::make_tuple(diffuse[0], diffuse[1], diffuse[2], transparency, s.texture);
        const auto found = parts.find(key);
        if (found != parts.end()) return found->second;
        ConvPart part;
        std::memcpy(part.diffuse, diffuse, sizeof diffuse);
        part.transparency = transparency;
        part.texture = s.texture;
        model->parts.push_back(part);
        parts[key] = int(model->parts.size() - 1);
        return parts[key];
    }

    // Gives the node's index in model->textures, or -1 for none. A file name wins over an image
    // held in the node.
    int Texture(const V1Node& node) {
        const auto known = textures.find(&node);
        if (known != textures.end()) return known->second;
        ConvTexture texture;
        texture.line = node.line;
        const V1Field* name = node.Field("filename");
        const V1Field* image = node.Field("image");
        if (name && !name->words.empty() && !name->words[0].empty()) {
            const std::string& file = name->words[0];
            // A relative name is taken from the folder of the VRML file; folder ends in a slash or
            // is empty.
            texture.path = file[0] == '/' ? file : folder + file;
            texture.line = name->line;
        } else if (image && image->numbers.size() >= 3) {
            const double w = image->numbers[0], h = image->numbers[1], n = image->numbers[2];
            // The sides are bounded before they are multiplied, and the list must match exactly: a
            // 2 by 2 image needs 3 + 4 = 7 numbers.
            if (w < 1 || h < 1 || w > kConvMaxImageSide || h > kConvMaxImageSide || n < 1 || n > 4 ||
                image->numbers.size() != 3 + size_t(w) * size_t(h)) {
                return textures[&node] = -1;
            }
            ConvImage picture;
            picture.width = uint32_t(w);
            picture.height = uint32_t(h);
            const int components = int(n);
            for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
                const uint32_t v = uint32_t(image->numbers[3 + i]);
                unsigned char rgb[3];
                if (components <= 2) {
                    // One or two components are grey, with the grey in the highest used byte. With
                    // two, 0x80FF gives grey 0x80 and the low byte is dropped.
                    rgb[0] = rgb[1] = rgb[2] = static_cast<unsigned char>(v >> (8 * (components - 1)));
                } else {
                    // Red is in the highest used byte. 0xFF8000 with three components gives 255,
                    // 128, 0; with four, the lowest byte is dropped.
                    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<unsigned char>(v >> (8 * (components - 1 - c)));
                }
                picture.rgb.insert(picture.rgb.end(), rgb, rgb + 3);
            }
            model->images.push_back(std::move(picture));
            texture.inlineImage = int(model->images.size() - 1);
        } else {
            return textures[&node] = -1;
        }
        model->textures.push_back(texture);
        return textures[&node] = int(model->textures.size() - 1);
    }

    // Applies one property node to the state. A type it does not know changes nothing, so such
    // nodes are passed over.
    void Property(const V1Node& node, State* s) {
        const std::string& t = node.type;
        if (t == "Coordinate3") {
            s->points = node.Field("point");
        } else if (t == "Normal") {
            s->normals = node.Field("vector");
        } else if (t == "TextureCoordinate2") {
            s->uvs = node.Field("point");
        } else if (t == "Material") {
            s->material = &node;
        } else if (t == "MaterialBinding") {
            s->materialBinding = BindingOf(node);
        } else if (t == "NormalBinding") {
            s->normalBinding = BindingOf(node);
        } else if (t == "Texture2") {
            s->texture = Texture(node);
        } else if (t == "ShapeHints") {
            const V1Field* ordering = node.Field("vertexOrdering");
            // Hints that a node leaves out keep their present value; a word other than CLOCKWISE
            // sets counter-clockwise.
            if (ordering && !ordering->words.empty()) s->clockwise = ordering->words[0] == "CLOCKWISE";
            s->creaseAngle = Number(node, "creaseAngle", 0, s->creaseAngle);
        } else if (t == "Texture2Transform") {
            s->uvTransform = Multiply(s->uvTransform, NodeTransform(node));
        } else if (IsTransformNode(t)) {
            // The new matrix goes on the right, so the node nearest the shape acts first. After
            // Translation 1 0 0 and Scale 2 2 2, the point (1, 0, 0) is scaled to 2 and then moved
            // to 3.
            s->transform = Multiply(s->transform, NodeTransform(node));
        }
    }

    int FaceSet(const V1Node& node, const State& s);
    int Primitive(const V1Node& node, const State& s);

    int Walk(const V1Node& node, State* s) {
        // Counts visits, not distinct nodes: a child shared through USE counts each time. This
        // bounds files whose nested USEs multiply into a huge walk.
        if (++visits > kConvMaxNodeVisits) {
            return Fail(node.line, "more than " + std::to_string(kConvMaxNodeVisits) + " nodes when its USEs are followed");
        }
        const std::string& t = node.type;
        if (t == "Separator" || t == "TransformSeparator") {
            // The children change a copy, so leaving a Separator needs no undoing: the copy is
            // dropped.
            State inner = *s;
            for (const V1Node* child : node.children) {
                if (!Walk(*child, &inner)) return 0;
            }
            // A TransformSeparator keeps only its transform to itself.
            if (t == "TransformSeparator") {
                const V1Matrix kept = s->transform;
                *s = inner;
                // Everything else the children set goes on to the following nodes, the texture
                // transform included.
                s->transform = kept;
            }
            return 1;
        }
        // The children work on the caller's own state, so what they set also holds for the nodes
        // after the group.
        if (t == "Group" || t == "WWWAnchor") {
            for (const V1Node* child : node.children) {
                if (!Walk(*child, s)) return 0;
            }
            return 1;
        }
        if (t == "Switch") {
            // Child numbers start at 0; -3 takes all children, and -1, the default, matches none.
            // The chosen children's properties stay in force afterwards.
            const double which = Number(node, "whichChild", 0, -1);
            for (size_t i = 0; i < node.children.size(); ++i) {
                if (which == -3 || which == double(i)) {
                    if (!Walk(*node.children[i], s)) return 0;
                }
            }
            return 1;
        }
        if (t == "LOD") {
            // The most detailed child, the first.
            return node.children.empty() ? 1 : Walk(*node.children[0], s);
        }
        if (t == "IndexedFaceSet") return FaceSet(node, *s);
        if (t == "Cube" || t == "Sphere" || t == "Cylinder" || t == "Cone") return Primitive(node, *s);
        Property(node, s);
        return 1;
    }
};

}  // namespace

namespace {

// An index list's entry k as a whole number, or -2 where it is none.
int64_t Index(const V1Field* f, size_t k) {
    // The value for no index is -2 because -1 already marks the end of a face. NaN fails the
    // comparison with its floor, and the range test keeps the cast in bounds.
    if (!f || k >= f->numbers.size()) return -2;
    const double v = f->numbers[k];
    return v == std::floor(v) && std::fabs(v) < 2147483648.0 ? int64_t(v) : -2;
}

// Whether an index list really holds something: a lone -1 counts as left out.
bool Given(const V1Field* f) { return f && !f->numbers.empty() && !(f->numbers.size() == 1 && f->numbers[0] == -1); }

}  // namespace

int Walker::FaceSet(const V1Node& node, const State& s) {
    const V1Field* coordIndex = node.Field("coordIndex");
    // A set without indices is no error and takes no points into the model.
    if (!coordIndex || coordIndex->numbers.empty()) return 1;
    if (!s.points) return Fail(node.line, "an IndexedFaceSet with no Coordinate3 before it");
    uint32_t first = 0;
    if (!TakePoints(s, node.line, &first)) return 0;
    const int64_t pointCount = int64_t(s.points->numbers.size() / 3);
    const V1Field* normalIndex = node.Field("normalIndex");
    const V1Field* uvIndex = node.Field("textureCoordIndex");
    const V1Field* materialIndex = node.Field("materialIndex");
    const size_t normalCount = s.normals ? s.normals->numbers.size() / 3 : 0;
    const size_t uvCount = s.uvs ? s.uvs->numbers.size() / 2 : 0;
    Binding normals = s.normalBinding;
    if (normals == Binding::Default) normals = Binding::PerVertexIndexed;
    // Without its own index list a per-vertex list goes by the points' indices.
    const V1Field* normalBy = Given(normalIndex) ? normalIndex : coordIndex;
    const V1Field* uvBy = Given(uvIndex) ? uvIndex : coordIndex;
    // A clockwise list and a mirroring transform each reverse the winding, so together they cancel
    // and the corners stay as written.
    const bool flip = s.clockwise != (Determinant(s) < 0);
    std::vector<ConvPolygon> polygons;
    // Counts corners without the -1 separators, for values given per vertex in plain order.
    size_t vertexCounter = 0;
    size_t face = 0;
    // The loop header counts the face even when it is skipped, so per-face values stay in step. In
    // 0 1 2 -1 3 4 -1 5 6 7 -1 the pair is dropped, yet the last face is number 2 and starts at
    // vertex 5.
    for (size_t k = 0; k < coordIndex->numbers.size(); ++face) {
        ConvPolygon polygon;
        std::vector<size_t> at;  // each corner's place in coordIndex
        for (; k < coordIndex->numbers.size(); ++k) {
            const int64_t v = Index(coordIndex, k);
            if (v == -1) break;
            // An entry that is no whole number arrives as -2 and is refused here too.
            if (v < 0 || v >= pointCount) {
                char value[32];
                std::snprintf(value, sizeof value, "%g", coordIndex->numbers[k]);
                return Fail(coordIndex->line, "coordIndex entry " + std::to_string(k) + " (" + value +
                                                  ") is not one of the " + std::to_string(pointCount) + " points");
            }
            polygon.positions.push_back(first + uint32_t(v));
            at.push_back(k);
        }
        // Steps over the -1. The last face may lack one; k then just passes the end.
        ++k;
        if (polygon.positions.size() < 3) {
            vertexCounter += polygon.positions.size();
            continue;
        }
        // Normals: the file's where its binding reaches one for every corner.
        bool haveNormals = normalCount > 0;
        for (size_t c = 0; c < at.size() && haveNormals; ++c) {
            int64_t n = -2;
            switch (normals) {
                case Binding::Overall: n = 0; break;
                case Binding::PerPart:
                case Binding::PerFace: n = int64_t(face); break;
                case Binding::PerPartIndexed:
                // An indexed per-face binding has no fallback to coordIndex: without normalIndex
                // the result is -2 and the face gets no normals.
                case Binding::PerFaceIndexed: n = Index(normalIndex, face); break;
                case Binding::PerVertex: n = int64_t(vertexCounter + c); break;
                // The lookup uses the corner's place in coordIndex, so a normalIndex must have its
                // -1 entries at the same places.
                default: n = Index(normalBy, at[c]); break;
            }
            if (n < 0 || size_t(n) >= normalCount) {
                haveNormals = false;
                break;
            }
            polygon.normals.push_back(TransformNormal(s, &s.normals->numbers[size_t(n) * 3]));
        }
        // One bad corner drops the normals of the whole polygon, so the list has either one entry
        // per corner or none. Texture coordinates below follow the same rule.
        if (!haveNormals) polygon.normals.clear();
        bool haveUVs = uvCount > 0;
        for (size_t c = 0; c < at.size() && haveUVs; ++c) {
            const int64_t t = Index(uvBy, at[c]);
            if (t < 0 || size_t(t) >= uvCount) {
                haveUVs = false;
                break;
            }
            polygon.uvs.push_back(TransformUV(s, &s.uvs->numbers[size_t(t) * 2]));
        }
        if (!haveUVs) polygon.uvs.clear();
        int64_t material = 0;
        switch (s.materialBinding) {
            case Binding::PerPart:
            case Binding::PerFace: material = int64_t(face); break;
            case Binding::PerPartIndexed:
            case Binding::PerFaceIndexed: material = Index(materialIndex, face); break;
            // A polygon has a single part, so per-vertex materials are reduced to the one of its
            // first corner.
            case Binding::PerVertex: material = int64_t(vertexCounter); break;
            case Binding::PerVertexIndexed: material = Index(materialIndex, at[0]); break;
            default: break;
        }
        polygon.part = Part(s, material < 0 ? 0 : size_t(material));
        vertexCounter += at.size();
        // The three lists are reversed together so that each corner keeps its own normal and
        // texture coordinate.
        if (flip) {
            std::reverse(polygon.positions.begin(), polygon.positions.end());
            std::reverse(polygon.normals.begin(), polygon.normals.end());
            std::reverse(polygon.uvs.begin(), polygon.uvs.end());
        }
        polygons.push_back(std::move(polygon));
        // Stops gathering once the limit is passed; AddShape is still given what there is.
        if (polygons.size() > kConvMaxTriangles) break;
    }
    if (!AddShape(model, &polygons, s.creaseAngle, error)) {
        error->line = node.line;
        return 0;
    }
    return 1;
}

int Walker::Primitive(const V1Node& node, const State& s) {
    V1Shape shape;
    MakePrimitive(node, &shape);
    // Only the point list is replaced; the copy keeps the transform that TakePoints applies.
    State own = s;
    // The primitive's own points, in the model once per instance.
    V1Field points;
    for (const auto& p : shape.points) points.numbers.insert(points.numbers.end(), p.begin(), p.end());
    own.points = &points;
    uint32_t first = 0;
    // The map is keyed by the address of the local field, which a later call may reuse, so the
    // entry must go again before returning. On failure none was stored.
    if (!TakePoints(own, node.line, &first)) return 0;
    // Its field lives only here: the next instance is taken anew.
    taken.erase({&points, std::string(reinterpret_cast<const char*>(own.transform.m), sizeof own.transform.m)});
    // Face bindings are read as part bindings here, so a cylinder's top, part 1, takes material 1.
    // Other bindings use material 0 throughout.
    const bool perPart = s.materialBinding == Binding::PerPart || s.materialBinding == Binding::PerPartIndexed ||
                         s.materialBinding == Binding::PerFace || s.materialBinding == Binding::PerFaceIndexed;
    // The state's vertex ordering plays no role, since the shapes are made counter-clockwise; only
    // mirroring turns them.
    const bool flip = Determinant(s) < 0;
    std::vector<ConvPolygon> polygons;
    for (const V1Shape::Face& f : shape.faces) {
        ConvPolygon polygon;
        for (size_t c = 0; c < f.corners.size(); ++c) {
            polygon.positions.push_back(first + f.corners[c]);
            polygon.normals.push_back(TransformNormal(s, f.normals[c].data()));
            polygon.uvs.push_back(TransformUV(s, f.uvs[c].data()));
        }
        polygon.part = Part(s, perPart ? size_t(f.part) : 0);
        if (flip) {
            std::reverse(polygon.positions.begin(), polygon.positions.end());
            std::reverse(polygon.normals.begin(), polygon.normals.end());
            std::reverse(polygon.uvs.begin(), polygon.uvs.end());
        }
        polygons.push_back(std::move(polygon));
    }
    if (!AddShape(model, &polygons, s.creaseAngle, error)) {
        error->line = node.line;
        return 0;
    }
    return 1;
}

int WalkVrml1(const std::string& path, const V1File& file, ConvModel* model, ConvError* error) {
    // The values go by the order of Walker's fields, so a field added or moved there must be
    // matched here.
    Walker walker{path, "", model, error, 0, {}, {}, {}};
    const size_t slash = path.rfind('/');
    // Keeps the slash: models/a.wrl gives models/, and a bare file name gives an empty folder.
    walker.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    // One state serves all top nodes, so a property at the top holds for the nodes after it.
    State state;
    for (const V1Node* node : file.top) {
        if (!walker.Walk(*node, &state)) return 0;
    }
    return 1;
}

int ReadVrml1(const std::string& path, const std::string& text, ConvModel* model, ConvError* error) {
    // Set first, so that each failure below already names its file.
    error->file = path;
    if (text.size() > kConvMaxInputBytes) {
        error->reason = "larger than " + std::to_string(kConvMaxInputBytes >> 20) + " MB";
        return 0;
    }
    V1File file;
    // The walk runs only after a successful parse, and file lives until it ends, as the walk's
    // pointers need.
    return ParseVrml1(text, &file, error) && WalkVrml1(path, file, model, error);
}
