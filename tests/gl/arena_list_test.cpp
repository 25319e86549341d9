#include <cmath>
#include <vector>

#include "gl/gl.h"
#include "render/render.h"
#include "tests/support/feedback.h"
#include "tests/support/gl_test.h"

namespace {

// A corner the arena list must draw: position, colour and, for the textured
// box, its texture coordinate.
struct Corner {
    float x, y, z;
    float colour[4];
    bool textured;
    float s, t;
};

class ArenaListTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        floorTexture = 1;
        wallTexture = 2;
        flareTexture = 3;
        BuildArena();
    }
};

// Every corner of the arena box and of the small box, written from the shape.
std::vector<Corner> ExpectedCorners() {
    std::vector<Corner> corners;
    auto add = [&](float x, float y, float z, const float (&c)[4], bool textured, float s, float t) {
        corners.push_back({x, y, z, {c[0], c[1], c[2], c[3]}, textured, s, t});
    };
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float grey[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    const float ceiling[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    const float floorColour[4] = {1.0f, 0.99f, 1.0f, 1.0f};
    // Walls: t = 2 at the floor, 0 at the ceiling, s 0 to 9 along.
    add(-9, -2, -9, white, true, 0, 2);
    add(9, -2, -9, white, true, 9, 2);
    add(9, 2, -9, white, true, 9, 0);
    add(-9, 2, -9, white, true, 0, 0);
    add(9, -2, 9, white, true, 0, 2);
    add(-9, -2, 9, white, true, 9, 2);
    add(-9, 2, 9, white, true, 9, 0);
    add(9, 2, 9, white, true, 0, 0);
    add(9, -2, -9, grey, true, 0, 2);
    add(9, -2, 9, grey, true, 9, 2);
    add(9, 2, 9, grey, true, 9, 0);
    add(9, 2, -9, grey, true, 0, 0);
    add(-9, -2, 9, grey, true, 0, 2);
    add(-9, -2, -9, grey, true, 9, 2);
    add(-9, 2, -9, grey, true, 9, 0);
    add(-9, 2, 9, grey, true, 0, 0);
    // Ceiling and floor: the image 9 x 9 times.
    add(-9, 2, -9, ceiling, true, 0, 9);
    add(9, 2, -9, ceiling, true, 9, 9);
    add(9, 2, 9, ceiling, true, 9, 0);
    add(-9, 2, 9, ceiling, true, 0, 0);
    add(9, -2, -9, floorColour, true, 0, 9);
    add(-9, -2, -9, floorColour, true, 9, 9);
    add(-9, -2, 9, floorColour, true, 9, 0);
    add(9, -2, 9, floorColour, true, 0, 0);
    // The small box: 3 x 0.8 x 1.2 around (0, 2, 0), sides and bottom only.
    const float hx = 9.0f / 6.0f;
    const float hz = 9.0f / 15.0f;
    const float low = -2.0f / 5.0f + 2.0f;
    const float high = 2.0f / 5.0f + 2.0f;
    const float orange[4] = {1.0f, 0.7f, 0.0f, 0.3f};
    const float yellow[4] = {1.0f, 0.9f, 0.0f, 0.3f};
    const float blue[4] = {0.0f, 0.0f, 1.0f, 0.2f};
    for (float z : {-hz, hz}) {
        for (float x : {-hx, hx}) {
            for (float y : {low, high}) add(x, y, z, orange, false, 0, 0);
        }
    }
    for (float x : {-hx, hx}) {
        for (float z : {-hz, hz}) {
            for (float y : {low, high}) add(x, y, z, yellow, false, 0, 0);
        }
    }
    for (float x : {-hx, hx}) {
        for (float z : {-hz, hz}) add(x, low, z, blue, false, 0, 0);
    }
    return corners;
}

bool SameColour(const float* a, const float* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

TEST_F(ArenaListTest, LeavesBlendingOnTexturingOffFrontCulledAndFloorBound) {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glCallList(1);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint value = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_FRONT);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, floorTexture);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_EQ(colour[3], 0.2f);
}

TEST_F(ArenaListTest, LeavesTheModelviewMatrixAsItFoundIt) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glCallList(1);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
}

// With either winding taken as front, every face shows up; together the
// views give all corners with their colours and texture coordinates.
TEST_F(ArenaListTest, DrawsTheBoxesWithTheirColoursAndTextureCoordinates) {
    SetFeedbackViewport();
    glLoadIdentity();
    // The list turns culling on, so a face seen edge-on drops out: each face is
    // seen face-on in one of the three views.
    struct View {
        int a, b, c;
    };
    const View views[] = {{0, 1, 2}, {2, 1, 0}, {0, 2, 1}};
    const std::vector<Corner> expected = ExpectedCorners();
    std::vector<int> found(expected.size(), 0);
    size_t total = 0;
    for (const View& view : views) {
        SetAxisProjection(view.a, view.b, view.c);
        for (GLenum winding : {GL_CCW, GL_CW}) {
            glFrontFace(winding);
            for (const FeedbackPolygon& polygon : CapturePolygons([] { glCallList(1); })) {
                for (const FeedbackVertex& vertex : polygon) {
                    ++total;
                    // Window y and z pass through the surface flip and the depth
                    // range, so positions are matched to a small tolerance.
                    float p[3];
                    p[view.a] = vertex.x * 16.0f;
                    p[view.b] = vertex.y * 16.0f;
                    p[view.c] = (vertex.z - 0.5f) * 32.0f;
                    bool matched = false;
                    for (size_t i = 0; i < expected.size(); ++i) {
                        const Corner& e = expected[i];
                        if (!SameColour(e.colour, vertex.colour) || std::fabs(p[0] - e.x) > 1e-4f ||
                            std::fabs(p[1] - e.y) > 1e-4f || std::fabs(p[2] - e.z) > 1e-4f) {
                            continue;
                        }
                        matched = true;
                        ++found[i];
                        if (e.textured) {
                            EXPECT_EQ(vertex.texCoord[0], e.s) << "corner " << i;
                            EXPECT_EQ(vertex.texCoord[1], e.t) << "corner " << i;
                        }
                    }
                    EXPECT_TRUE(matched) << "unexpected vertex (" << p[0] << ", " << p[1] << ", "
                                         << p[2] << ") colour " << vertex.colour[0] << " "
                                         << vertex.colour[1] << " " << vertex.colour[2] << " "
                                         << vertex.colour[3];
                }
            }
        }
    }
    glFrontFace(GL_CCW);
    EXPECT_GT(total, 0u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GT(found[i], 0) << "corner " << i << " (" << expected[i].x << ", " << expected[i].y
                               << ", " << expected[i].z << ") not drawn";
    }
}

// From the middle of the arena, looking along -z, the floor's textured colour
// shows below the centre and the wall straight ahead.
TEST_F(ArenaListTest, FloorAndWallShowTheirTintFromInside) {
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 0.01, 30.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 1.4f, 0.0f);
    // A white texture in both slots, so the list's colours tint plain white.
    const unsigned char white[4 * 4 * 3] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (GLuint name : {1u, 2u}) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_DEPTH_TEST);
    // The list draws the box unlit whatever the switch was before.
    glEnable(GL_LIGHTING);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCallList(1);
    unsigned char floorPixel[3];
    unsigned char wallPixel[3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(32, 4, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, floorPixel);
    glReadPixels(32, 40, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, wallPixel);
    EXPECT_EQ(floorPixel[0], 255);
    EXPECT_EQ(floorPixel[1], 252);  // 0.99 of white
    EXPECT_EQ(floorPixel[2], 255);
    EXPECT_EQ(wallPixel[0], 255);
    EXPECT_EQ(wallPixel[1], 255);
    EXPECT_EQ(wallPixel[2], 255);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace
