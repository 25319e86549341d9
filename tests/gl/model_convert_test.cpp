// The converter against the game's reader: a source in each layout real
// exporters write is converted, the result read by VRMLLoad, and its
// triangles compared, corner for corner, with the triangles the test itself
// knows the source to hold (its own points, faces fanned from their first
// corner, its own transforms). Exact floats where the arithmetic is exact
// (no transform, or steps and scales that floats hold), within a millionth
// where a rotation's sine and cosine round.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/vrml_files.h"
#include "tools/model/convert.h"
#include "tools/model/model_write.h"

namespace {

using Triangle = std::array<std::array<float, 3>, 3>;

// The mesh the layouts write: a box of eight points, six quads, and a
// convex quad above its front.
const float kPoints[][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, -1},
                            {1, 1, -1}, {0, 1, -1}, {1, 1.5f, 0}, {0.25f, 2, 0}};
// Each face lists its corners counter-clockwise as seen from outside. Face 0 runs (0,0,0),
// (1,0,0), (1,1,0) and so looks along +z, away from the box behind it. The mirror and clockwise
// cases count on this winding. Fanned, the seven quads make 14 triangles. A new face also needs an
// entry in the materialIndex list written out in the bindings case below.
const std::vector<std::vector<int>> kFaces = {{0, 1, 2, 3}, {1, 5, 6, 2}, {5, 4, 7, 6},
                                              {4, 0, 3, 7}, {3, 2, 6, 7}, {4, 5, 1, 0},
                                              {3, 2, 8, 9}};

// The faces fanned from their first corner, each point through transform.
template <typename Transform>
std::vector<Triangle> Expected(Transform transform, bool reversed = false) {
    // With reversed, the fan starts from what was the last corner. Face {0, 1, 2, 3} becomes {3,
    // 2, 1, 0} and gives 3 2 1 and 3 1 0, not 0 3 2 and 0 2 1. Corners are compared by position,
    // so this fixes which corner the converter starts from as well as the direction it goes round.
    std::vector<Triangle> out;
    // Taken by value because the reversal works in place and kFaces is const.
    for (std::vector<int> face : kFaces) {
        if (reversed) std::reverse(face.begin(), face.end());
        // Corner 0 is joined to each following pair, so a face of n corners gives n - 2 triangles:
        // 0 1 2 and 0 2 3 for a quad.
        for (size_t i = 1; i + 1 < face.size(); ++i) {
            Triangle t;
            const int corners[3] = {face[0], face[i], face[i + 1]};
            for (int c = 0; c < 3; ++c) t[c] = transform(kPoints[corners[c]]);
            out.push_back(t);
        }
    }
    return out;
}

std::array<float, 3> Same(const float* p) { return {p[0], p[1], p[2]}; }

// Nine significant digits are enough for a float to come back unchanged from its decimal text,
// which is what lets the untransformed cases compare with no tolerance.
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

std::string Point(int i) { return Num(kPoints[i][0]) + " " + Num(kPoints[i][1]) + " " + Num(kPoints[i][2]); }

// The points, each after `before` and followed by `after`, perLine a line.
std::string Points(const std::string& before, const std::string& between, int perLine, const std::string& lineEnd) {
    // `before` is written once, ahead of the first point. `between` follows each point but the
    // last, and lineEnd follows each perLine-th point, a space the others. With perLine 3 the
    // lines hold points 0-2, 3-5 and 6-8, then point 9 with a space after it, so the caller must
    // end that line itself. If `between` holds a # comment, perLine must be 1, or the comment
    // would swallow the next point.
    std::string out = before;
    for (int i = 0; i < 10; ++i) {
        out += Point(i) + (i < 9 ? between : "");
        out += (i + 1) % perLine == 0 ? lineEnd : " ";
    }
    return out;
}

// A face comes out as "0, 1, 2, 3, -1," and then lineEnd. The comma after the last -1 stays, so
// the list ends with one ahead of its closing bracket.
std::string Faces(const std::string& lineEnd) {
    std::string out;
    for (const auto& face : kFaces) {
        for (const int c : face) out += std::to_string(c) + ", ";
        out += "-1," + lineEnd;
    }
    return out;
}

// Flattens the loaded objects in file order, three entries of vertexIndex to a triangle, and looks
// each corner up in the vertex array the objects share. Order is kept, because ExpectTriangles
// pairs triangles by position.
std::vector<Triangle> GameTriangles(const VRMLModel& model) {
    std::vector<Triangle> out;
    for (uint32_t o = 0; o < model.objectCount; ++o) {
        const VRMLObject& object = model.objects[o];
        for (uint32_t j = 0; j < object.triangleCount; ++j) {
            Triangle t;
            for (int c = 0; c < 3; ++c) {
                const float* v = model.vertices[object.vertexIndex[3 * j + c]];
                t[c] = {v[0], v[1], v[2]};
            }
            out.push_back(t);
        }
    }
    return out;
}

// A test calls ConvertAndLoad, which fills `model`, and then inspects it directly or through
// ExpectTriangles. One that loads more than once must free and reset `model` in between.
class ModelConvertTest : public ModelFileTest {
protected:
    // Converts the source as the tool does and loads the result as the game does.
    void ConvertAndLoad(const std::string& name, const std::string& source, bool obj = false) {
        // The ASSERT lines below return from this helper only, not from the test that called it.
        // Callers therefore check a size or an object count of their own before they index into
        // the model.
        ConvModel converted;
        ConvError error;
        // Stands in for the file access ReadObj is given: a request fails and reports the path
        // asked for. The OBJ sources in these tests name no other file, so none of them depends on
        // it.
        const auto noFile = [](const std::string& path, std::string*, ConvError* e) {
            e->file = path;
            e->reason = "no such file";
            return 0;
        };
        const int read = obj ? ReadObj(name, source, noFile, &converted, &error)
                             : ReadVrml1(name, source, &converted, &error);
        ASSERT_EQ(read, 1) << error.file << ":" << error.line << ": " << error.reason;
        const std::string text = ModelText(converted, {});
        WriteFile("converted.wrl", text);
        VRMLFailure failure;
        // A result of 1 is not proof that the whole file was taken: the reader also returns 1 for
        // files of which it read no face set, as the last reader test shows. Hence the two checks
        // that follow, an empty note about unread parts and no cut.
        ASSERT_EQ(VRMLLoad(&model, "converted.wrl", &failure), 1) << failure.reason;
        char note[512];
        VRMLUnreadNote(note, sizeof note, "converted.wrl", failure.unread, model.objectCount);
        EXPECT_STREQ(note, "") << "the game's reader took all of it";
        EXPECT_EQ(failure.cut, VRMLCut::NotCut);
    }
    void ExpectTriangles(const std::vector<Triangle>& want, float tolerance, const char* what) {
        // The sizes are asserted before the loop so that want[t] stays in range. Triangles must
        // match in order and in starting corner; the same triangle begun from another corner
        // counts as a difference.
        const std::vector<Triangle> got = GameTriangles(model);
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t t = 0; t < got.size(); ++t) {
            for (int c = 0; c < 3; ++c) {
                for (int a = 0; a < 3; ++a) {
                    // A tolerance of exactly 0 selects comparison by ==. That treats -0 and 0 as
                    // equal, which the mirror case needs, since negating an x of 0 gives -0.
                    if (tolerance == 0) {
                        EXPECT_EQ(got[t][c][a], want[t][c][a]) << what << ": triangle " << t << " corner " << c;
                    } else {
                        EXPECT_NEAR(got[t][c][a], want[t][c][a], tolerance) << what << ": triangle " << t << " corner " << c;
                    }
                }
            }
        }
    }
};

// Wrapped in std::string wherever text is appended, because + does not join two character arrays.
const char kHeader[] = "#VRML V1.0 ascii\n";

}  // namespace

TEST_F(ModelConvertTest, LayoutsOfRealExportersGiveTheSourcesTriangles) {
    // All seven faces on one line, quads left whole. The cases that vary only the points share
    // this text; the two that vary the face list write their own.
    const std::string faces = "IndexedFaceSet { coordIndex [ " + Faces(" ") + "] }\n";
    // The cases change layout, not geometry, so one expected list serves them all. In the DEF and
    // USE case the points are defined in one Separator and used in the next, so the name must
    // outlive the Separator that holds it. In the bindings case materialIndex has seven zeros, one
    // for each face, so the second colour goes unused.
    const struct {
        const char* what;
        std::string source;
    } cases[] = {
        {"values on the keyword line", std::string(kHeader) + "Separator { Coordinate3 { point [ " +
                                           Points("", ",", 10, "") + " ] }\n" + faces + "}\n"},
        {"several points a line", std::string(kHeader) + "Separator {\n Coordinate3 {\n  point [\n" +
                                      Points("", ",", 3, "\n") + "\n  ]\n }\n" + faces + "}\n"},
        {"\"[\" alone on its line, a face a line", std::string(kHeader) + "Separator {\nCoordinate3\n{\npoint\n[\n" +
                                                      Points("", ",", 1, "\n") + "]\n}\nIndexedFaceSet\n{\ncoordIndex\n[\n" +
                                                      Faces("\n") + "]\n}\n}\n"},
        {"trailing comments and tabs", std::string(kHeader) + "Separator { # the box\n\tCoordinate3 { point [ # points\n" +
                                           Points("\t", ", # a point", 1, "\n") + "\n] } # end\n" + faces + "} # done\n"},
        {"carriage returns, no commas", std::string(kHeader) + "Separator {\r\nCoordinate3 { point [\r\n" +
                                            Points("", "", 1, "\r\n") + "] }\r\n" + faces + "}\r\n"},
        {"DEF and USE of the points", std::string(kHeader) + "Separator { DEF P Coordinate3 { point [ " +
                                          Points("", ",", 2, "\n") + " ] } }\nSeparator { USE P\n" + faces + "}\n"},
        {"no texture coordinates, normals or materials", std::string(kHeader) + "Coordinate3 { point [ " +
                                                             Points("", ",", 4, "\n") + "] }\n" + faces},
        {"n-gons with materials and bindings", std::string(kHeader) +
                                                   "Separator { Material { diffuseColor [ 1 0 0, 0 1 0 ] }\n"
                                                   "MaterialBinding { value PER_FACE_INDEXED }\nCoordinate3 { point [ " +
                                                   Points("", ",", 5, "\n") + "] }\n" +
                                                   "IndexedFaceSet { coordIndex [ " + Faces(" ") +
                                                   "] materialIndex [ 0, 0, 0, 0, 0, 0, 0 ] }\n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Freed first, then reset: the reset clears the fields through which VRMLFree reaches what
        // the last case loaded.
        VRMLFree(&model);
        model = VRMLModel{};
        ConvertAndLoad("source.wrl", c.source);
        ExpectTriangles(Expected(Same), 0, c.what);
    }
}

TEST_F(ModelConvertTest, TransformsAreAppliedAsTheFileOrdersThem) {
    // Points and faces without a Separator of their own, so they take whatever transforms stand
    // ahead of them in the text they are put into.
    const std::string shape = "Coordinate3 { point [ " + Points("", ",", 10, "") + " ] }\nIndexedFaceSet { coordIndex [ " +
                              Faces(" ") + "] }\n";
    // The node written last acts on the points first: Translation then Scale means scale, then
    // move. Point 2, (1, 1, 0), becomes (1*2 + 0.5, 1*4 - 8, 0*0.5 + 3) = (2.5, -4, 3). The
    // factors are powers of two and the steps short binary fractions, so the results are exact and
    // the tolerance can be 0.
    const auto moved = [](const float* p) {
        return std::array<float, 3>{float(double(p[0]) * 2 + 0.5), float(double(p[1]) * 4 - 8), float(double(p[2]) * 0.5 + 3)};
    };
    // A Transform's steps: scale, then rotate, then move.
    const auto turned = [](const float* p) {
        // A quarter turn about y takes (x, y, z) to (z, y, -x). Point 5, (1, 0, -1), is scaled to
        // (2, 0, -1), turned to (-1, 0, -2) and moved to (0, 0, -2). The angle in the source is
        // only a rounded quarter turn, so its cosine is not quite 0 and this case needs a
        // tolerance.
        const double x = p[0] * 2.0, y = p[1], z = p[2];
        return std::array<float, 3>{float(z + 1), float(y), float(-x)};
    };
    // Negating one axis turns a counter-clockwise face clockwise, so the mirror case pairs this
    // with reversed corners. Without them the expected faces would look inward.
    const auto mirrored = [](const float* p) { return std::array<float, 3>{-p[0], p[1], p[2]}; };
    const struct {
        const char* what;
        // The nested case carries its own shape between two Separators whose translations must not
        // reach it. The outer translation and the inner scale then combine to the same result as
        // the flat cases.
        std::string body;
        std::vector<Triangle> want;
        float tolerance;
    } cases[] = {
        {"Translation then Scale", "Translation { translation 0.5 -8 3 } Scale { scaleFactor 2 4 0.5 }", Expected(moved), 0},
        {"MatrixTransform", "MatrixTransform { matrix 2 0 0 0  0 4 0 0  0 0 0.5 0  0.5 -8 3 1 }", Expected(moved), 0},
        {"Transform: scale, rotation about y, translation",
         "Transform { translation 1 0 0 rotation 0 1 0 1.57079632679 scaleFactor 2 1 1 }", Expected(turned), 1e-6f},
        {"nested Separators undo their transforms",
         "Separator { Translation { translation 9 9 9 } } Translation { translation 0.5 -8 3 } "
         "Separator { Scale { scaleFactor 2 4 0.5 } " + shape + "} Separator { Translation { translation 1 1 1 } }",
         Expected(moved), 0},
        {"a mirror keeps the faces outward", "Scale { scaleFactor -1 1 1 }", Expected(mirrored, true), 0},
        {"clockwise faces turned counter-clockwise", "ShapeHints { vertexOrdering CLOCKWISE }", Expected(Same, true), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VRMLFree(&model);
        model = VRMLModel{};
        // A body with Separators already holds the shape. Appending it again would draw it a
        // second time and give 28 triangles where 14 are expected.
        const bool nested = c.body.find("Separator") != std::string::npos;
        ConvertAndLoad("source.wrl", std::string(kHeader) + "Separator { " + c.body + "\n" + (nested ? "" : shape) + "}\n");
        ExpectTriangles(c.want, c.tolerance, c.what);
    }
}

// OBJ: 1-based and negative indices, with texture coordinates and normals
// or without, n-gons fanned as in VRML.
TEST_F(ModelConvertTest, ObjFilesGiveTheSourcesTriangles) {
    std::string points;
    for (int i = 0; i < 10; ++i) points += "v " + Point(i) + "\n";
    // The same faces in three spellings; face 0 is "f 1 2 3 4", "f -10 -9 -8 -7" and "f 1/1/1
    // 2/1/1 3/1/1 4/1/1".
    std::string plain, negative, full;
    for (const auto& face : kFaces) {
        plain += "f";
        negative += "f";
        full += "f";
        for (const int c : face) {
            plain += " " + std::to_string(c + 1);
            // A negative index counts back from the last point read so far, so -1 is point 9 and
            // -10 is point 0. The 10 is the number of points, and it holds only because all the v
            // lines come before the first face.
            negative += " " + std::to_string(c - 10);
            // All corners share texture coordinate 1 and normal 1, so the case that uses this text
            // must supply at least one vt and one vn line.
            full += " " + std::to_string(c + 1) + "/1/1";
        }
        plain += "\n";
        negative += "\n";
        full += "\n";
    }
    const struct {
        const char* what;
        // The joined case writes face 0 by hand, split by a backslash, and then appends `plain`
        // from after its first newline, so that face 0 is not there twice.
        std::string source;
    } cases[] = {
        {"plain corners", "# a comment\no box\n" + points + plain},
        {"negative corners", points + "g roof\ns 1\n" + negative},
        {"corners with texture coordinates and normals", points + "vt 0.5 0.5\nvn 0 0 1\nusemtl none\n" + full},
        {"a face joined over two lines", points + "f 1 2 \\\n3 4\n" + plain.substr(plain.find('\n') + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VRMLFree(&model);
        model = VRMLModel{};
        ConvertAndLoad("source.obj", c.source, true);
        ExpectTriangles(Expected(Same), 0, c.what);
    }
}

// The primitives, read as the shapes they are: a cube's corners and faces
// outward, a sphere's points on it, every normal of unit length.
TEST_F(ModelConvertTest, PrimitivesBecomeTheirShapes) {
    ConvertAndLoad("cube.wrl", std::string(kHeader) + "Cube { width 2 height 4 depth 6 }\n");
    std::vector<Triangle> got = GameTriangles(model);
    // Six sides of two triangles each. The cube is centred on the origin, so its corners lie at
    // plus or minus half of each size: 1, 2 and 3.
    ASSERT_EQ(got.size(), 12u);
    double area = 0;
    for (const Triangle& t : got) {
        for (const auto& p : t) {
            EXPECT_EQ(std::fabs(p[0]), 1.0f);
            EXPECT_EQ(std::fabs(p[1]), 2.0f);
            EXPECT_EQ(std::fabs(p[2]), 3.0f);
        }
        const double u[3] = {t[1][0] - t[0][0], t[1][1] - t[0][1], t[1][2] - t[0][2]};
        const double v[3] = {t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise, and its length is twice the triangle's area.
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        // The sum of the corners, three times the centre. Only the sign of the dot product
        // matters, so it is not divided. The outward test works because the origin lies inside the
        // cube.
        const double centre[3] = {t[0][0] + t[1][0] + t[2][0], t[0][1] + t[1][1] + t[2][1], t[0][2] + t[1][2] + t[2][2]};
        EXPECT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0) << "a face turned inward";
        area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
    }
    // 2 * (8 + 24 + 12) = 88, compared exactly: the corners are whole numbers and each normal lies
    // along one axis, so the square roots are of perfect squares.
    EXPECT_EQ(area, 2 * (2 * 4 + 4 * 6 + 2 * 6));
    VRMLFree(&model);
    model = VRMLModel{};
    ConvertAndLoad("sphere.wrl", std::string(kHeader) + "Sphere { radius 3 }\nCylinder { }\nCone { parts SIDES }\n");
    got = GameTriangles(model);
    // The sphere has 24 * 12 quads of two triangles, less one for each of the 24 quads that touch
    // each pole: 576 - 48 = 528. The cylinder has 24 side quads and two caps of 24 corners fanned
    // into 22 triangles, 48 + 44 = 92. The cone, sides only, adds 24, for 644 in all.
    EXPECT_EQ(got.size(), 24u * 12 * 2 - 2 * 24 + (24 * 2 + 2 * 22) + 24);
    // The sphere stands first in the source, so its 528 triangles come first. Change this bound
    // together with the count above.
    for (size_t i = 0; i < 528; ++i) {
        for (const auto& p : got[i]) EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 3.0, 1e-6);
    }
    for (uint32_t i = 0; i < model.normalCount; ++i) {
        const float* n = model.normals[i];
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-6);
    }
}

// Where the source gives none, normals are made flat across sharp edges and
// texture coordinates from the extent; where it gives them they are kept.
TEST_F(ModelConvertTest, NormalsAndTextureCoordinatesMadeWhereMissing) {
    ConvertAndLoad("source.wrl", std::string(kHeader) + "Coordinate3 { point [ " + Points("", ",", 10, "") +
                                     " ] }\nIndexedFaceSet { coordIndex [ 0, 1, 2, 3, -1 ] }\n");
    ASSERT_EQ(model.objectCount, 1u);
    const VRMLObject& quad = model.objects[0];
    // One quad, two triangles, six corners. It lies at z = 0 and runs counter-clockwise, so its
    // flat normal is (0, 0, 1).
    for (uint32_t k = 0; k < 6; ++k) {
        const float* n = model.normals[quad.normalIndex[k]];
        EXPECT_EQ(n[0], 0.0f);
        EXPECT_EQ(n[1], 0.0f);
        EXPECT_EQ(n[2], 1.0f);
        // s along x (the largest extent of the face set's box), t along y.
        const float* p = model.vertices[quad.vertexIndex[k]];
        const float* st = model.texCoords[quad.texCoordIndex[k]];
        // Position and texture coordinate agree because the quad spans 0 to 1 in both x and y.
        // Only the points the face uses may count: over all ten points y reaches 2, and the
        // largest extent would then be y.
        EXPECT_EQ(st[0], p[0]);
        EXPECT_EQ(st[1], p[1]);
    }
    VRMLFree(&model);
    model = VRMLModel{};
    // The given normal has length 2, so it must come out scaled to length 1 while keeping its
    // direction. The face list has no closing -1, and its end must close the face.
    ConvertAndLoad("given.wrl", std::string(kHeader) + "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n"
                                                       "Normal { vector [ 0 0 2 ] } NormalBinding { value OVERALL }\n"
                                                       "TextureCoordinate2 { point [ 0.25 0.75 ] }\n"
                                                       "IndexedFaceSet { coordIndex [ 0, 1, 2 ] textureCoordIndex [ 0, 0, 0 ] }\n");
    ASSERT_EQ(model.objectCount, 1u);
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(model.normals[model.objects[0].normalIndex[k]][2], 1.0f);
        EXPECT_EQ(model.texCoords[model.objects[0].texCoordIndex[k]][0], 0.25f);
        EXPECT_EQ(model.texCoords[model.objects[0].texCoordIndex[k]][1], 0.75f);
    }
}

// A concave face is cut into ears: triangles that turn as it does and cover
// its area exactly, none outside it.
TEST_F(ModelConvertTest, ConcaveFacesAreCutIntoEars) {
    // An L of six corners, 3 square units, in the x-y plane.
    ConvertAndLoad("l.wrl", std::string(kHeader) + "Coordinate3 { point [ 0 0 0, 2 0 0, 2 1 0, 1 1 0, 1 2 0, 0 2 0 ] }\n"
                                                   "IndexedFaceSet { coordIndex [ 0, 1, 2, 3, 4, 5, -1 ] }\n");
    const std::vector<Triangle> got = GameTriangles(model);
    // Six corners give 6 - 2 = 4 triangles.
    ASSERT_EQ(got.size(), 4u);
    double area = 0;
    for (const Triangle& t : got) {
        // The z of the cross product, twice the signed area, positive for a counter-clockwise
        // triangle. Since each turn must be positive, no negative area can hide an excess in the
        // sum, which must be 2 * 1 + 1 * 1 = 3.
        const double turn = (t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[1][1] - t[0][1]) * (t[2][0] - t[0][0]);
        EXPECT_GT(turn, 0);
        area += turn / 2;
        // The L's notch (x and y both above 1) holds no triangle's centre.
        const double cx = (t[0][0] + t[1][0] + t[2][0]) / 3, cy = (t[0][1] + t[1][1] + t[2][1]) / 3;
        EXPECT_FALSE(cx > 1 && cy > 1);
    }
    EXPECT_EQ(area, 3.0);
}

// The same layouts as the game's reader meets them unconverted: the line it
// gives names what it found and what it needs, and says what was read.
TEST_F(ModelConvertTest, TheReaderNamesWhatUnconvertedLayoutsLack) {
    const std::string faces = "IndexedFaceSet { coordIndex [ " + Faces(" ") + "] }\n";
    // Normals and texture coordinates laid out as the reader takes them, keywords indented and
    // values on the lines after. Cases that include them get a note about their own layout only,
    // not about missing lists as well.
    const std::string lists = "  Normal {\n    vector [\n      0 0 1\n    ]\n  }\n  TextureCoordinate2 {\n    point [\n      0 0\n    ]\n  }\n";
    const struct {
        const char* what;
        std::string source;
        const char* note;
    } cases[] = {
        {"values on the keyword line, no other lists", std::string(kHeader) + "Separator { Coordinate3 { point [ " +
                                                           Points("", ",", 10, "") + " ] }\n" + faces + "}\n",
         "model.wrl: 0 of 1 face set read; found no Normal list, no TextureCoordinate2 list, values on a keyword "
         "line; the reader needs Coordinate3, Normal and TextureCoordinate2 lists ahead of the face sets, a list's "
         "values on the lines after its keyword's (quibo-model convert makes it so)"},
        {"several points a line", std::string(kHeader) + "Separator {\n  Coordinate3 {\n    point [\n" +
                                      Points("", ",", 3, "\n") + "\n    ]\n  }\n" + lists +
                                      "  IndexedFaceSet {\n    coordIndex [\n" + Faces("\n") + "    ]\n  }\n}\n",
         "model.wrl: 1 of 1 face set read; found several values or faces a line, faces of more than three corners; "
         "the reader needs one a line, three corners a face (quibo-model convert makes it so)"},
        {"the face set's keyword at the start of its line", std::string(kHeader) + "Separator {\n  Coordinate3 {\n    point [\n      0 0 0,\n      1 0 0,\n      0 1 0\n    ]\n  }\n" + lists +
                                                           "IndexedFaceSet {\n  coordIndex [\n    0, 1, 2, -1,\n  ]\n}\n}\n",
         "model.wrl: 0 of 1 face set read; found IndexedFaceSet at the start of its line; the reader needs that line "
         "indented (quibo-model convert makes it so)"},
        {"primitives and transforms", std::string(kHeader) + "Separator { Transform { translation 1 0 0 } Cube { } Sphere { } }\n",
         "model.wrl: 0 of 0 face sets read; found 2 Cube, Sphere, Cylinder or Cone nodes, 1 transform node; the "
         "reader needs face sets for every shape, the points already transformed (quibo-model convert makes it so)"},
        {"VRML 2.0", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n"
                     "coordIndex [ 0, 1, 2, -1 ] } }\n",
         "model.wrl: a VRML 2.0 file, 0 objects read; the reader needs VRML 1.0 in its own layout (export VRML 1.0 or "
         "OBJ, and quibo-model convert makes it so)"},
        {"an empty file", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VRMLFree(&model);
        model = VRMLModel{};
        // The expected notes begin with this file name, so the two must change together.
        WriteFile("model.wrl", c.source);
        VRMLFailure failure;
        // The load succeeds in all of these cases, even where no face set is read; what was left
        // out shows only in the note.
        ASSERT_EQ(VRMLLoad(&model, "model.wrl", &failure), 1);
        char note[512];
        VRMLUnreadNote(note, sizeof note, "model.wrl", failure.unread, model.objectCount);
        EXPECT_STREQ(note, c.note);
    }
}

namespace {

// Runs a command; its standard output, or empty when it failed.
std::vector<unsigned char> Output(const std::string& command) {
    std::vector<unsigned char> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    unsigned char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.insert(out.end(), buffer, buffer + got);
    // pclose waits for the command and returns its status. On failure the partial output is
    // dropped, so a caller sees an empty result and not a short one. A command that succeeds but
    // prints nothing looks the same, so callers must make it print something.
    if (pclose(pipe) != 0) out.clear();
    return out;
}

}  // namespace

// Textures as image tools write them: the converter's decode of each equals
// ImageMagick's, row for row (the converter's bottom row first).
TEST_F(ModelConvertTest, TexturesDecodeAsAReferenceDecodesThem) {
    // A picture of 13 x 7 (odd widths pad every row) with few colours, so a
    // palette holds it.
    std::string ppm = "P3 13 7 255\n";
    // At most 13 * 7 = 91 colours, well within a palette of 256. A 24-bit row is 39 bytes, which a
    // BMP pads to 40, so a decoder that ignored the padding would drift from the second row on.
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 13; ++x) ppm += std::to_string((x * 40) % 256) + " " + std::to_string((y * 80) % 256) + " " + std::to_string(((x + y) % 3) * 120) + "\n";
    }
    WriteFile("picture.ppm", ppm);
    const struct {
        const char* what;
        const char* options;
        const char* file;
    } cases[] = {
        {"PNG, 8-bit RGB", "-define png:color-type=2", "png24:p.png"},
        {"PNG, palette", "-type Palette", "png8:p.png"},
        {"PNG, 16-bit", "-depth 16", "png48:p.png"},
        {"PNG, grey", "-colorspace Gray", "png:p.png"},
        {"PNG, with alpha", "-alpha set -channel A -evaluate set 100% +channel", "png32:p.png"},
        {"BMP, 24-bit", "", "bmp3:p.bmp"},
        {"BMP, 12-byte header", "", "bmp2:p.bmp"},
        {"BMP, 8-bit palette", "-type Palette", "bmp3:p.bmp"},
        {"BMP, 8-bit RLE", "-type Palette -compress RLE", "bmp3:p.bmp"},
        {"BMP, 32-bit with masks", "-alpha set -channel A -evaluate set 100% +channel", "bmp:p.bmp"},
        {"BMP, 16-bit 5-6-5", "-define bmp:subtype=RGB565", "bmp:p.bmp"},
        {"BMP, 1-bit", "-monochrome", "bmp3:p.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The part before the colon only tells the image tool which format to write: "png24:p.png"
        // is written to p.png, and that is the name to read back.
        const std::string file = std::string(c.file).substr(std::string(c.file).find(':') + 1);
        // The conversion writes to a file and prints nothing, so the echo supplies the output that
        // tells success from failure.
        ASSERT_TRUE(Output(std::string("/usr/bin/convert picture.ppm ") + c.options + " " + c.file + " && echo ok").size() > 0);
        // The reference is decoded from the file just written, not from the original picture. What
        // the palette, grey, 5-6-5 and 1-bit formats lose is therefore lost on both sides. The raw
        // output has no header, three bytes a pixel, top row first.
        const std::vector<unsigned char> reference = Output("/usr/bin/convert " + file + " -depth 8 rgb:-");
        ASSERT_EQ(reference.size(), 13u * 7 * 3);
        const std::string text = ReadFile(file);
        ConvImage image;
        std::string reason;
        ASSERT_EQ(DecodeImage(std::vector<unsigned char>(text.begin(), text.end()), &image, &reason), 1) << reason;
        ASSERT_EQ(image.width, 13u);
        ASSERT_EQ(image.height, 7u);
        for (uint32_t y = 0; y < 7; ++y) {
            // Row y from the top is row 6 - y in the converter's image. The top row, y = 0, starts
            // at byte 6 * 39 = 234.
            const auto row = image.rgb.begin() + (6 - y) * 13 * 3;
            EXPECT_TRUE(std::equal(row, row + 13 * 3, reference.begin() + y * 13 * 3)) << "row " << y << " from the top";
        }
    }
}
