#include <cmath>
#include <vector>

#include "game/game.h"
#include "gl/gl.h"
#include "render/render.h"
#include <gmock/gmock.h>

#include "tests/support/feedback.h"
#include "tests/support/game_builder.h"
#include "tests/support/gl_test.h"
#include "tests/support/render_test_host.h"

namespace {

struct Point {
    float x, y, z;
};

bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

// A marker triangle for a prop list: one corner at the model's origin, one
// above it. It turns culling off so every view shows it.
void CompileMarker(GLuint list, float r) {
    glNewList(list, GL_COMPILE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glColor4f(r, 0.5f, 0.5f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.25f, 0.0f, 0.5f);
    glEnd();
    glEndList();
}

class DrawSceneTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        StartFreshGame();
        flareTexture = 3;
        glDeleteLists(1, 3);
        testAreaWidth = 64;
        testAreaHeight = 64;
        InitGL();
        presentedFrames = 0;
    }

    // The frame's polygons in the camera's world units: with the projection
    // mapping world units onto the device, the camera leaves them in eye units.
    std::vector<WorldPolygon> Capture(unsigned seed) {
        return CaptureWorldPolygons([seed] {
            game.randState = seed;
            DrawScene();
        });
    }
};

std::vector<Point> PointsOfColour(const std::vector<WorldPolygon>& polygons, float r, float g, float b) {
    std::vector<Point> points;
    for (const WorldPolygon& polygon : polygons) {
        for (const WorldVertex& v : polygon) {
            if (v.colour[0] != r || v.colour[1] != g || v.colour[2] != b) continue;
            const Point p{v.position[0], v.position[1], v.position[2]};
            bool known = false;
            for (const Point& q : points) known = known || q == p;
            if (!known) points.push_back(p);
        }
    }
    return points;
}

TEST_F(DrawSceneTest, FlareSquareLiesOnTheFloorAroundThePrize) {
    game.prizeX = 2.0f;
    game.prizeZ = 2.0f;
    game.flareSize = 0.3f;
    // The eye at the centre, 0.6 above the floor: the floor is at y = -0.6 in eye units.
    const float y = 1.4f + -2.0f;
    EXPECT_THAT(PointsOfColour(Capture(1), 0.9f, 0.6f, 0.0f),
                testing::UnorderedElementsAre(Point{2.3f, y, 2.3f}, Point{2.3f, y, 1.7f},
                                              Point{1.7f, y, 1.7f}, Point{1.7f, y, 2.3f}));
}

TEST_F(DrawSceneTest, FlareCornersAreFloatSumsWithTheirTextureCorners) {
    game.prizeX = -3.3f;
    game.prizeZ = 5.1f;
    game.flareSize = 1.7f;
    game.playerX = 1.0f;
    game.playerZ = -2.0f;
    const float s = game.flareSize;
    const std::vector<WorldPolygon> polygons = Capture(1);
    struct Corner {
        float x, z, s, t;
    };
    const Corner corners[] = {
        {-3.3f + s, 5.1f + s, 0, 0}, {-3.3f + s, 5.1f - s, 0, 1},
        {-3.3f - s, 5.1f - s, 1, 1}, {-3.3f - s, 5.1f + s, 1, 0}};
    int seen[4] = {};
    for (const WorldPolygon& polygon : polygons) {
        for (const WorldVertex& v : polygon) {
            if (v.colour[0] != 0.9f) continue;
            for (int i = 0; i < 4; ++i) {
                // The camera moves the world by the player's position.
                if (v.position[0] != corners[i].x - 1.0f || v.position[2] != corners[i].z + 2.0f) continue;
                ++seen[i];
                EXPECT_EQ(v.texCoord[0], corners[i].s);
                EXPECT_EQ(v.texCoord[1], corners[i].t);
            }
        }
    }
    for (int i = 0; i < 4; ++i) EXPECT_GT(seen[i], 0) << "corner " << i + 1;
}

// The flare lies on the floor's own level: drawn without depth and added to
// what is there, it brightens the floor instead of hiding it or being hidden.
TEST_F(DrawSceneTest, FlareAddsItsColourToTheFloor) {
    // List 1 stands in for the arena: a grey floor at y = -2, drawn with depth.
    glNewList(1, GL_COMPILE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.25f, 0.25f, 0.25f);
    glBegin(GL_QUADS);
    glVertex3f(-9.0f, -2.0f, 9.0f);
    glVertex3f(9.0f, -2.0f, 9.0f);
    glVertex3f(9.0f, -2.0f, -9.0f);
    glVertex3f(-9.0f, -2.0f, -9.0f);
    glEnd();
    glEndList();
    const unsigned char white[4 * 4 * 3] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, 3);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The prize 3 ahead of the eye: its flare shows just below the centre.
    game.prizeX = 0.0f;
    game.prizeZ = -3.0f;
    game.flareSize = 0.3f;
    DrawScene();
    unsigned char flare[3];
    unsigned char floorOnly[3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(32, 21, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, flare);
    glReadPixels(32, 10, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, floorOnly);
    EXPECT_THAT(std::vector<int>(floorOnly, floorOnly + 3), testing::ElementsAre(64, 64, 64));
    // 0.25 + 0.9 saturates, 0.25 + 0.6 and 0.25 + 0.0.
    EXPECT_THAT(std::vector<int>(flare, flare + 3), testing::ElementsAre(255, 217, 64));
    glDeleteLists(1, 1);
}

TEST_F(DrawSceneTest, EyeDropsFromAboveTheFloorToBelowTheCeilingOnCapture) {
    // The floor (y = -2) in eye units: the eye 0.6 above it, or 0.6 below
    // the ceiling (y = 2).
    struct Case {
        int alive;
        float floorY;
    };
    const Case cases[] = {{1, 1.4f + -2.0f}, {0, -1.4f + -2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alive);
        game.playerAlive = c.alive;
        const std::vector<Point> flare = PointsOfColour(Capture(1), 0.9f, 0.6f, 0.0f);
        EXPECT_EQ(flare.size(), 4u);
        for (const Point& p : flare) EXPECT_EQ(p.y, c.floorY);
    }
}

TEST_F(DrawSceneTest, RobotsAndPrizeStandAtTheirPlaces) {
    CompileMarker(2, 0.25f);
    CompileMarker(3, 0.75f);
    game.robots[0] = Robot{3.0f, -4.5f, 0.0f};
    game.robots[1] = Robot{-6.25f, 7.0f, 0.0f};
    game.prizeX = 2.0f;
    game.prizeZ = -1.5f;
    const std::vector<WorldPolygon> polygons = Capture(1);
    const float robotY = 1.4f + -1.9f;
    const float prizeY = 1.4f + -1.94f;
    EXPECT_THAT(PointsOfColour(polygons, 0.25f, 0.5f, 0.5f),
                testing::UnorderedElementsAre(
                    Point{3.0f, robotY, -4.5f}, Point{3.0f, robotY + 1.0f, -4.5f},
                    Point{3.25f, robotY, -4.0f}, Point{-6.25f, robotY, 7.0f},
                    Point{-6.25f, robotY + 1.0f, 7.0f}, Point{-6.0f, robotY, 7.5f}));
    EXPECT_THAT(PointsOfColour(polygons, 0.75f, 0.5f, 0.5f),
                testing::UnorderedElementsAre(Point{2.0f, prizeY, -1.5f},
                                              Point{2.0f, prizeY + 1.0f, -1.5f},
                                              Point{2.25f, prizeY, -1.0f}));
}

// The model is tilted about its own x axis first and then turned: with
// heading 90 the top of a tilted robot leans along the world's x axis.
TEST_F(DrawSceneTest, TiltIsAboutTheModelsOwnAxis) {
    CompileMarker(2, 0.25f);
    game.robots[0] = Robot{0.0f, 0.0f, 90.0f};
    game.robots[1] = Robot{0.0f, 0.0f, 90.0f};
    game.robotTilt = 30.0f;
    const std::vector<Point> points = PointsOfColour(Capture(1), 0.25f, 0.5f, 0.5f);
    bool sawTop = false;
    for (const Point& p : points) {
        if (p.y < 0.0f) continue;  // the top corner, 1 above the origin
        sawTop = true;
        EXPECT_NEAR(p.x, 0.5, 1e-5);
        EXPECT_NEAR(p.y, 1.4 - 1.9 + std::cos(M_PI / 6.0), 1e-5);
        EXPECT_NEAR(p.z, 0.0, 1e-5);
    }
    EXPECT_TRUE(sawTop);
}

// The camera turns the world about the player: a larger viewAngle turns the
// view to the right, so at 90 what lies toward +x of the player is ahead (-z).
TEST_F(DrawSceneTest, CameraTurnsRightByViewAngleAboutThePlayer) {
    game.prizeX = 2.0f;
    game.prizeZ = 2.0f;
    game.flareSize = 0.3f;
    game.playerX = 1.0f;
    game.playerZ = -2.0f;
    const float y = 1.4f + -2.0f;
    for (float angle : {0.0f, 90.0f, 210.0f}) {
        SCOPED_TRACE(angle);
        game.viewAngle = angle;
        const std::vector<Point> flare = PointsOfColour(Capture(1), 0.9f, 0.6f, 0.0f);
        ASSERT_EQ(flare.size(), 4u);
        const double radians = angle * M_PI / 180.0;
        int matched = 0;
        for (float cx : {1.7f, 2.3f}) {
            for (float cz : {1.7f, 2.3f}) {
                const double rx = cx - game.playerX;
                const double rz = cz - game.playerZ;
                const double ex = rx * std::cos(radians) + rz * std::sin(radians);
                const double ez = -rx * std::sin(radians) + rz * std::cos(radians);
                for (const Point& p : flare) {
                    if (std::fabs(p.x - ex) < 1e-5 && std::fabs(p.z - ez) < 1e-5 && p.y == y) ++matched;
                }
            }
        }
        EXPECT_EQ(matched, 4);
    }
}

// The prize turns by its spin about its own vertical axis and is not tilted.
TEST_F(DrawSceneTest, PrizeTurnsByItsSpinOnly) {
    CompileMarker(2, 0.25f);
    CompileMarker(3, 0.75f);
    game.prizeX = 2.0f;
    game.prizeZ = -1.5f;
    game.prizeSpin = 90.0f;
    game.robotTilt = 30.0f;
    const std::vector<Point> points = PointsOfColour(Capture(1), 0.75f, 0.5f, 0.5f);
    ASSERT_EQ(points.size(), 3u);
    const float prizeY = 1.4f + -1.94f;
    // Corners (0, 0, 0), (0, 1, 0) and (0.25, 0, 0.5) of the marker, turned by 90.
    const Point want[] = {{2.0f, prizeY, -1.5f}, {2.0f, prizeY + 1.0f, -1.5f}, {2.5f, prizeY, -1.75f}};
    for (const Point& w : want) {
        bool seen = false;
        for (const Point& p : points) {
            seen = seen || (std::fabs(p.x - w.x) < 1e-5f && std::fabs(p.y - w.y) < 1e-5f &&
                            std::fabs(p.z - w.z) < 1e-5f);
        }
        EXPECT_TRUE(seen) << w;
    }
}

TEST_F(DrawSceneTest, RedFlickerCoversTheViewOnlyWhileCaught) {
    const unsigned seed = 77;
    game.randState = seed;
    const int first = GameRand();
    const float alpha = static_cast<float>(static_cast<float>(first % 30) / 100.0);

    game.playerAlive = 1;
    EXPECT_TRUE(PointsOfColour(Capture(seed), 1.0f, 0.0f, 0.0f).empty());

    game.playerAlive = 0;
    const std::vector<WorldPolygon> polygons = Capture(seed);
    EXPECT_THAT(PointsOfColour(polygons, 1.0f, 0.0f, 0.0f),
                testing::UnorderedElementsAre(Point{-5, -5, -0.2f}, Point{-5, 5, -0.2f},
                                              Point{5, 5, -0.2f}, Point{5, -5, -0.2f}));
    for (const WorldPolygon& polygon : polygons) {
        for (const WorldVertex& v : polygon) {
            if (v.colour[0] == 1.0f && v.colour[1] == 0.0f) {
                EXPECT_EQ(v.colour[3], alpha);
            }
        }
    }
}

TEST_F(DrawSceneTest, TakesOneRandomNumberPerFrameOnlyWhileCaught) {
    for (unsigned seed : {1u, 5u, 1234u}) {
        SCOPED_TRACE(seed);
        game.randState = seed;
        const int first = GameRand();
        const int second = GameRand();
        const int third = GameRand();

        game.playerAlive = 1;
        game.randState = seed;
        DrawScene();
        DrawScene();
        EXPECT_EQ(GameRand(), first);

        game.playerAlive = 0;
        game.randState = seed;
        DrawScene();
        EXPECT_EQ(GameRand(), second);
        game.randState = seed;
        DrawScene();
        DrawScene();
        EXPECT_EQ(GameRand(), third);
    }
}

// After a long turn the frame is the frame of the same angle reached from 0:
// the camera turns by the angle within one turn. 28,249 left turns (five
// minutes of turning) leave 10,000,146 degrees, 66 in one turn;
// 47,393, the last below 2^24, leave 16,777,122, 42 in one turn.
TEST_F(DrawSceneTest, TheFrameAfterALongTurnIsTheFrameOfItsAngleFromZero) {
    BuildArena();
    CompileMarker(2, 0.25f);
    CompileMarker(3, 0.75f);
    struct Case {
        int leftTicks, rightTicks;
    };
    for (const Case& c : {Case{28249, 11}, Case{47393, 7}}) {
        SCOPED_TRACE(c.leftTicks);
        // The robots and the prize in view, ahead of the eye, so that their
        // edges show a turn of a fraction of a degree.
        const double ahead = c.rightTicks * 6.0 * M_PI / 180.0;
        const float forwardX = static_cast<float>(std::sin(ahead));
        const float forwardZ = static_cast<float>(-std::cos(ahead));
        game.robots[0] = Robot{2.5f * forwardX - 0.5f * forwardZ, 2.5f * forwardZ + 0.5f * forwardX, 20.0f};
        game.robots[1] = Robot{4.0f * forwardX + 0.8f * forwardZ, 4.0f * forwardZ - 0.8f * forwardX, 70.0f};
        game.prizeX = 3.0f * forwardX;
        game.prizeZ = 3.0f * forwardZ;
        const GameState start = game;
        auto frame = [](std::vector<WorldPolygon>* polygons) {
            // The feedback capture leaves its own projection; the picture needs the game's.
            std::vector<unsigned char> pixels(64 * 64 * 3);
            InitGL();
            DrawScene();
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, 64, 64, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
            *polygons = CaptureWorldPolygons(DrawScene);
            return pixels;
        };
        game.keyLeft = 1;
        for (int tick = 0; tick < c.leftTicks; ++tick) MovePlayer();
        const float longAngle = game.viewAngle;
        std::vector<WorldPolygon> longPolygons;
        const std::vector<unsigned char> longFrame = frame(&longPolygons);
        EXPECT_EQ(game.viewAngle, longAngle);
        game = start;
        game.keyRight = 1;
        for (int tick = 0; tick < c.rightTicks; ++tick) MovePlayer();
        ASSERT_EQ(game.viewAngle, std::fmod(longAngle, 360.0f));
        std::vector<WorldPolygon> polygons;
        const std::vector<unsigned char> pixels = frame(&polygons);
        EXPECT_TRUE(longFrame == pixels);
        ASSERT_EQ(longPolygons.size(), polygons.size());
        for (size_t i = 0; i < polygons.size(); ++i) {
            ASSERT_EQ(longPolygons[i].size(), polygons[i].size()) << i;
            for (size_t k = 0; k < polygons[i].size(); ++k) {
                for (int a = 0; a < 3; ++a) ASSERT_EQ(longPolygons[i][k].position[a], polygons[i][k].position[a]);
            }
        }
        game = start;
    }
}

TEST_F(DrawSceneTest, LightFollowsTheEyeAndTheFramePresentsOnce) {
    game.viewAngle = 90.0f;
    game.playerX = 3.0f;
    game.playerZ = 4.0f;
    DrawScene();
    EXPECT_EQ(presentedFrames, 1);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_EQ(position[0], 0.1f);
    EXPECT_EQ(position[1], 0.0f);
    EXPECT_EQ(position[2], 1.0f);
    EXPECT_EQ(position[3], 0.4f);
}

TEST_F(DrawSceneTest, LeavesDepthCullingAndLightingOn) {
    for (int alive : {1, 0}) {
        SCOPED_TRACE(alive);
        game.playerAlive = alive;
        DrawScene();
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLint value = 0;
        glGetIntegerv(GL_BLEND_SRC, &value);
        EXPECT_EQ(value, GL_SRC_ALPHA);
        glGetIntegerv(GL_BLEND_DST, &value);
        EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace
