/*
 * Draws small models built by hand and checks what VRMLDraw and VRMLCompile make of them in a live
 * OpenGL context. ModelOf builds a model from plans, a test draws it, and the outcome is read back
 * either as GL state or as polygons caught in feedback mode. The fixture starts with identity
 * matrices and plain state, so what a test finds was set by the drawing or by the test itself. A
 * test that builds several models frees one before it assigns the next.
 */
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gl_test.h"
#include "vrml/vrml.h"

namespace {

// One object of a hand-made model: its triangles' corners name the same
// index in all three pools unless a test changes them.
struct ObjectPlan {
    float diffuse[3];
    float transparency;
    int texture;
    uint32_t triangles;
};

// Corners cycle through 0, 1, 2, so two triangles give 0, 1, 2, 0, 1, 2 and coincide.
int32_t* Indices(uint32_t triangles) {
    auto* indices = static_cast<int32_t*>(std::calloc(triangles * 3, sizeof(int32_t)));
    for (uint32_t c = 0; c < triangles * 3; ++c) indices[c] = static_cast<int32_t>(c % 3);
    return indices;
}

// All objects share pools of three entries, so 0 to 2 are the valid indices. The caller owns the
// arrays and releases them through VRMLFree.
VRMLModel ModelOf(const std::vector<ObjectPlan>& plans, GLenum cullFace = GL_BACK) {
    VRMLModel model{};
    model.cullFace = cullFace;
    model.vertexCount = model.normalCount = model.texCoordCount = 3;
    model.vertices = static_cast<float(*)[3]>(std::calloc(3, sizeof(float[3])));
    model.normals = static_cast<float(*)[3]>(std::calloc(3, sizeof(float[3])));
    model.texCoords = static_cast<float(*)[2]>(std::calloc(3, sizeof(float[2])));
    // The triangle lies within -1 to 1 on every axis, so under identity matrices nothing is
    // clipped and feedback returns it with three vertices.
    const float points[3][3] = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        for (int a = 0; a < 3; ++a) model.vertices[i][a] = points[i][a];
        // Normal i points along axis i, so the current normal tells which pool entry was used
        // last.
        model.normals[i][i] = 1.0f;
        // The entries are (0, 1), (0.25, 0.75) and (0.5, 0.5): all different, and exact in a
        // float.
        model.texCoords[i][0] = 0.25f * static_cast<float>(i);
        model.texCoords[i][1] = 1.0f - 0.25f * static_cast<float>(i);
    }
    model.objectCount = static_cast<uint32_t>(plans.size());
    model.objects = static_cast<VRMLObject*>(std::calloc(plans.size(), sizeof(VRMLObject)));
    for (size_t i = 0; i < plans.size(); ++i) {
        VRMLObject& object = model.objects[i];
        for (int a = 0; a < 3; ++a) object.diffuse[a] = plans[i].diffuse[a];
        object.transparency = plans[i].transparency;
        object.texture = plans[i].texture;
        object.triangleCount = plans[i].triangles;
        object.vertexIndex = Indices(plans[i].triangles);
        object.normalIndex = Indices(plans[i].triangles);
        object.texCoordIndex = Indices(plans[i].triangles);
    }
    return model;
}

// A vertex as feedback returns it with GL_3D_COLOR_TEXTURE.
struct FedVertex {
    // Eleven floats in the order GL writes them in RGBA mode. Feedback copies raw values over this
    // struct, so members must not be reordered or added.
    float x, y, z;
    float color[4];
    float tex[4];
};

class VRMLDrawTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glCullFace(GL_BACK);
    }
    void TearDown() override { VRMLFree(&model); }

    // The polygons that drawing sends, each a list of its vertices.
    static std::vector<std::vector<FedVertex>> Feedback(const VRMLModel* drawn, GLuint list = 0) {
        // A triangle takes 2 + 3 * 11 = 35 values, so there is room for 117 of them.
        std::vector<GLfloat> buffer(4096);
        // GL needs the buffer before it enters feedback mode.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        if (list != 0) {
            glCallList(list);
        } else {
            VRMLDraw(drawn);
        }
        // Going back to GL_RENDER returns the number of values written, or a negative number if
        // they did not fit; the loop then does not run and the result is empty.
        const GLint size = glRenderMode(GL_RENDER);
        std::vector<std::vector<FedVertex>> polygons;
        const size_t perVertex = sizeof(FedVertex) / sizeof(GLfloat);
        for (GLint p = 0; p < size;) {
            EXPECT_EQ(buffer[p], static_cast<GLfloat>(GL_POLYGON_TOKEN));
            const int n = static_cast<int>(buffer[p + 1]);
            p += 2;
            std::vector<FedVertex> polygon(n);
            for (int v = 0; v < n; ++v, p += static_cast<GLint>(perVertex)) {
                std::copy(&buffer[p], &buffer[p] + perVertex, reinterpret_cast<GLfloat*>(&polygon[v]));
            }
            polygons.push_back(polygon);
        }
        return polygons;
    }

    static void ExpectColor(float r, float g, float b, float a) {
        GLfloat color[4];
        glGetFloatv(GL_CURRENT_COLOR, color);
        EXPECT_EQ(color[0], r);
        EXPECT_EQ(color[1], g);
        EXPECT_EQ(color[2], b);
        EXPECT_EQ(color[3], a);
    }

    VRMLModel model{};
};

TEST_F(VRMLDrawTest, TransparencyBelowOneBlendsWithItsAlpha) {
    model = ModelOf({{{0.25f, 0.5f, 1.0f}, 0.25f, 0, 1}});
    VRMLDraw(&model);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    ExpectColor(0.25f, 0.5f, 1.0f, 0.75f);
}

TEST_F(VRMLDrawTest, OpacityFollowsTransparency) {
    struct Case {
        float transparency;
        bool blended;
        float alpha;
    };
    // Below 1 the alpha is 1 - transparency with blending on, so 0 blends with alpha 1; from 1
    // upwards the object is opaque and unblended.
    const Case cases[] = {{0.0f, true, 1.0f}, {1.0f, false, 1.0f}, {1.5f, false, 1.0f}, {0.5f, true, 0.5f}};
    for (const Case& c : cases) {
        // Blending is on beforehand, with an alpha no case expects, so an opaque object must
        // switch blending off and set its alpha itself.
        glEnable(GL_BLEND);
        glColor4f(0.0f, 0.0f, 0.0f, 0.125f);
        model = ModelOf({{{0.5f, 0.25f, 0.125f}, c.transparency, 0, 1}});
        VRMLDraw(&model);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blended) << c.transparency;
        ExpectColor(0.5f, 0.25f, 0.125f, c.alpha);
        VRMLFree(&model);
    }
}

TEST_F(VRMLDrawTest, TextureZeroDisablesAndALaterObjectBindsItsSlot) {
    glEnable(GL_TEXTURE_2D);
    model = ModelOf({{{1, 1, 1}, 1.0f, 0, 1}});
    VRMLDraw(&model);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    VRMLFree(&model);

    // The first object switches texturing off, so the second has to switch it on again. Binding an
    // unused name creates it, so slot 5 needs no image here.
    model = ModelOf({{{1, 1, 1}, 1.0f, 0, 1}, {{1, 1, 1}, 1.0f, 5, 1}});
    VRMLDraw(&model);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 5);
}

TEST_F(VRMLDrawTest, EachObjectSendsItsTrianglesInItsColour) {
    model = ModelOf({{{1.0f, 0.0f, 0.0f}, 1.0f, 0, 1}, {{0.0f, 0.0f, 1.0f}, 1.0f, 0, 2}});
    const auto polygons = Feedback(&model);
    ASSERT_EQ(polygons.size(), 3u);
    for (size_t p = 0; p < polygons.size(); ++p) {
        ASSERT_EQ(polygons[p].size(), 3u);
        const float red = p == 0 ? 1.0f : 0.0f;
        for (const FedVertex& v : polygons[p]) {
            EXPECT_EQ(v.color[0], red) << "polygon " << p;
            EXPECT_EQ(v.color[2], 1.0f - red) << "polygon " << p;
        }
    }
}

TEST_F(VRMLDrawTest, EveryCornerTakesItsOwnTextureCoordinateAndNormal) {
    model = ModelOf({{{1, 1, 1}, 1.0f, 0, 1}});
    // Corners 0, 1, 2 use texture coordinates 2, 0, 1 and normals 1, 2, 0.
    const int32_t tex[3] = {2, 0, 1};
    const int32_t nor[3] = {1, 2, 0};
    for (int c = 0; c < 3; ++c) {
        model.objects[0].texCoordIndex[c] = tex[c];
        model.objects[0].normalIndex[c] = nor[c];
    }
    const auto polygons = Feedback(&model);
    ASSERT_EQ(polygons.size(), 1u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(polygons[0][c].tex[0], model.texCoords[tex[c]][0]) << "corner " << c;
        EXPECT_EQ(polygons[0][c].tex[1], model.texCoords[tex[c]][1]) << "corner " << c;
    }
    // Feedback carries no normals, so only the last corner's can be seen, in the current normal:
    // its index 0 gives the x axis.
    GLfloat normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[0], 1.0f);
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(normal[2], 0.0f);
}

TEST_F(VRMLDrawTest, CullFaceFollowsTheModelWithoutEnablingCulling) {
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        // The cull mode belongs to the model and is set even when there is no object to draw.
        model = ModelOf({}, face);
        VRMLDraw(&model);
        GLint mode = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &mode);
        EXPECT_EQ(mode, static_cast<GLint>(face));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        VRMLFree(&model);
    }
}

TEST_F(VRMLDrawTest, CompiledListDrawsAfterTheModelIsFreed) {
    model = ModelOf({{{1, 1, 1}, 1.0f, 0, 2}});
    VRMLCompile(&model, 7);
    // Freed before the list is replayed, so the list has to hold the geometry itself and no
    // pointers into the model.
    VRMLFree(&model);
    EXPECT_TRUE(glIsList(7));
    const auto polygons = Feedback(nullptr, 7);
    EXPECT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0][1].x, polygons[1][1].x);
}

TEST_F(VRMLDrawTest, TriangleWithACornerOutsideItsPoolIsSkipped) {
    struct Case {
        int32_t* VRMLObject::*field;
        int32_t index;
    };
    const Case cases[] = {
        {&VRMLObject::vertexIndex, 3},
        {&VRMLObject::normalIndex, 3},
        {&VRMLObject::texCoordIndex, 70000},
        {&VRMLObject::vertexIndex, -1},
    };
    for (const Case& c : cases) {
        // Entry 4, changed below, is the middle corner of the second triangle (4 / 3 = 1, 4 % 3 =
        // 1), so of three triangles just that one is missing and two are left.
        model = ModelOf({{{1, 1, 1}, 1.0f, 0, 3}});
        (model.objects[0].*c.field)[4] = c.index;
        const auto polygons = Feedback(&model);
        EXPECT_EQ(polygons.size(), 2u) << c.index;
        VRMLFree(&model);
    }
}

}  // namespace
