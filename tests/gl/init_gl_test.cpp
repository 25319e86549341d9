/*
 * Checks the GL state that InitGL leaves behind by reading it back from a live context. Each test
 * puts a drawing area into testAreaWidth and testAreaHeight, calls InitGL, then queries the
 * viewport, matrices, light and switches. PerspectiveMatrix supplies the expected projection
 * independently, so entries can be compared exactly. The context is shared by the whole suite, so
 * state set by one test is still there when the next begins.
 */
#include <cmath>

#include "game/game.h"
#include "gl/gl.h"
#include "render/render.h"
#include "tests/support/gl_test.h"
#include "tests/support/render_test_host.h"

namespace {

class InitGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        game = GameState{};
        testAreaWidth = 640;
        testAreaHeight = 480;
    }
    void TearDown() override {
        // The area variables are globals that outlive the test, so they go back to the 64 x 64 of
        // the default suite surface.
        testAreaWidth = 64;
        testAreaHeight = 64;
    }
};

// The projection matrix as gluPerspective builds it, rounded to float.
void PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar, float m[16]) {
    // The arithmetic stays in double and each entry is rounded once; rounding earlier could break
    // the exact comparisons. The layout is column-major. For 60 degrees at 4:3 the cotangent is
    // about 1.732, so m[0] is about 1.299.
    const double radians = fovy / 2.0 * M_PI / 180.0;
    const double cotangent = std::cos(radians) / std::sin(radians);
    const double deltaZ = zFar - zNear;
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    m[0] = static_cast<float>(cotangent / aspect);
    m[5] = static_cast<float>(cotangent);
    m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
    m[11] = -1.0f;
    m[14] = static_cast<float>(-2.0 * zNear * zFar / deltaZ);
}

TEST_F(InitGLTest, ViewportAndPerspectiveFollowTheDrawingArea) {
    struct Case {
        int width, height;
        double aspect;
    };
    const Case cases[] = {
        {640, 480, 4.0 / 3.0},
        {1024, 768, 4.0 / 3.0},
        {320, 240, 4.0 / 3.0},
        {800, 600, 800.0 / 600.0},
        {100, 300, 100.0 / 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        testAreaWidth = c.width;
        testAreaHeight = c.height;
        InitGL();
        GLint viewport[4];
        // A viewport may be larger than the 64 x 64 surface: GL limits it only to the
        // implementation's maximum, so 1024 x 768 reads back unchanged.
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
        float expected[16];
        PerspectiveMatrix(60.0, c.aspect, 0.01, 30.0, expected);
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(projection[i], expected[i]) << "entry " << i;
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
}

TEST_F(InitGLTest, ZeroHeightKeepsTheProjectionFinite) {
    testAreaWidth = 640;
    testAreaHeight = 0;
    InitGL();
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(projection[i])) << "entry " << i;
    float expected[16];
    // With height 0 the aspect is taken as 640 / 1. Finiteness alone would not prove that: an
    // infinite aspect turns entry 0 into 0, which is finite, whereas 640 gives about 0.0027.
    PerspectiveMatrix(60.0, 640.0, 0.01, 30.0, expected);
    EXPECT_EQ(projection[0], expected[0]);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The substitute height serves the aspect only; the viewport keeps the real 0.
    EXPECT_EQ(viewport[3], 0);
}

TEST_F(InitGLTest, SetsClearColourLightAndSwitches) {
    // Something else in the light first, so InitGL is seen to set it.
    const GLfloat other[4] = {0.9f, 0.1f, 0.2f, 0.5f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, other);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 3.0f);
    InitGL();

    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[1], 0.0f);
    EXPECT_EQ(clear[2], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);

    GLfloat diffuse[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    EXPECT_EQ(diffuse[0], 0.4f);
    EXPECT_EQ(diffuse[1], 0.4f);
    EXPECT_EQ(diffuse[2], 0.4f);
    EXPECT_EQ(diffuse[3], 1.0f);
    GLfloat attenuation = 0.0f;
    glGetLightfv(GL_LIGHT0, GL_CONSTANT_ATTENUATION, &attenuation);
    // With the other two terms at 0, a positional light is scaled by 1 / 0.2 = 5 at every
    // distance.
    EXPECT_EQ(attenuation, 0.2f);
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &attenuation);
    EXPECT_EQ(attenuation, 0.0f);
    glGetLightfv(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, &attenuation);
    EXPECT_EQ(attenuation, 0.0f);

    for (GLenum cap : {GL_LIGHTING, GL_COLOR_MATERIAL, GL_DEPTH_TEST, GL_LIGHT0, GL_CULL_FACE}) {
        EXPECT_TRUE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
    }
    // Blending starts switched off, though its factors are already set, as checked below.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    GLint value = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &value);
    EXPECT_EQ(value, GL_FRONT_AND_BACK);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &value);
    EXPECT_EQ(value, GL_AMBIENT_AND_DIFFUSE);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
