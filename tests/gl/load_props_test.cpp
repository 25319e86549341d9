/*
 * Runs LoadProps on small model files written for each test and checks what it leaves behind. The
 * files go into a temporary directory that becomes the working directory, because LoadProps finds
 * them by bare name. The geometry is read back by drawing display list 2 for the robot and list 3
 * for the prize, then compared with the input multiplied by the expected factor. The remaining
 * tests look at the globals propModel and propLoads and at the failure report.
 */
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gl/gl.h"
#include "render/render.h"
#include "texture/texture.h"
#include "tests/support/feedback.h"
#include "tests/support/gl_test.h"
#include "tests/support/scene_files.h"
#include "tools/support/temp_dir.h"

namespace {

using Vertices = std::vector<std::array<float, 3>>;

// Writes robot.wrl and score.wrl into a fresh directory and runs LoadProps there.
class LoadPropsTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        // The working directory belongs to the whole process, so it is moved out of the test's
        // directory; an empty path means it was never entered.
        if (!dir.empty()) {
            EXPECT_EQ(chdir("/"), 0);
        }
    }
    void Load(const Vertices& robot, const Vertices& prize) {
        WriteModel(dir + "/robot.wrl", robot);
        WriteModel(dir + "/score.wrl", prize);
        VRMLFailure failure;
        // A failed assertion returns from Load only, so the calling test goes on to its own
        // checks.
        ASSERT_EQ(LoadProps(&failure), 1) << failure.path << ": " << failure.reason;
    }
    // Must be declared before dir, which is initialised from its path.
    TempDir temp{"quibo-props-"};
    const std::string dir = temp.path;
};

// The positions of every vertex that list draws, seen with no culling.
Vertices ListVertices(GLuint list) {
    glMatrixMode(GL_MODELVIEW);
    // With an identity modelview the captured positions are the list's own coordinates, free of
    // any earlier transform.
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    Vertices out;
    for (const WorldPolygon& polygon : CaptureWorldPolygons([list] { glCallList(list); })) {
        for (const WorldVertex& v : polygon) out.push_back({v.position[0], v.position[1], v.position[2]});
    }
    return out;
}

Vertices Scaled(const Vertices& in, float factor) {
    Vertices out = in;
    for (auto& v : out) {
        // Exact comparison relies on this being a single float multiplication per coordinate.
        for (float& c : v) c = c * factor;
    }
    return out;
}

TEST_F(LoadPropsTest, ScalesEachModelsLargestExtentToItsSize) {
    struct Case {
        const char* name;
        Vertices robot;
        float robotFactor;
        Vertices prize;
        float prizeFactor;
    };
    // The factor is 1.7 over the robot's largest extent and 0.6 over the prize's: 1.7 / 3.4 = 0.5
    // and 0.6 / 1.2 = 0.5 in the first case. Extent means maximum minus minimum on one axis, so x
    // from -0.3 to 0.3 counts as 0.6. The largest falls on different axes across the cases.
    // Nothing is recentred: in the last case x = -0.25 becomes -0.85.
    const Case cases[] = {
        {"extents 2.0 3.4 1.0 and 1.2 0.3 1.2 halve",
         {{0.0f, 0.0f, 0.0f}, {2.0f, 0.4f, 0.2f}, {0.4f, 3.4f, 1.0f}}, 0.5f,
         {{0.0f, 0.0f, 0.0f}, {1.2f, 0.1f, 0.4f}, {0.2f, 0.3f, 1.2f}}, 0.5f},
        {"models at their sizes stay as they are",
         {{0.0f, 0.0f, 0.3f}, {1.7f, 0.4f, 0.2f}, {0.4f, 1.2f, 1.1f}}, 1.0f,
         {{-0.3f, 0.0f, 0.0f}, {0.3f, 0.1f, 0.2f}, {0.1f, 0.3f, 0.5f}}, 1.0f},
        {"small models grow about their origin",
         {{-0.25f, 0.0f, 0.0f}, {0.25f, 0.125f, 0.0625f}, {0.0f, 0.0f, 0.125f}}, 3.4f,
         {{0.0f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}, {0.0f, 0.0f, 3.0f}}, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.robot, c.prize);
        // Every round loads into the same context, so lists 2 and 3 must be replaced, not added
        // to.
        EXPECT_EQ(ListVertices(2), Scaled(c.robot, c.robotFactor));
        EXPECT_EQ(ListVertices(3), Scaled(c.prize, c.prizeFactor));
    }
}

TEST_F(LoadPropsTest, TheQuotientIsRoundedToFloat) {
    // 1.7 / 3 and 0.6 / 7 are not exact: the factor is the float nearest them.
    const Vertices robot = {{0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.5f}, {1.0f, 2.0f, 1.5f}};
    const Vertices prize = {{0.0f, 0.0f, 0.0f}, {7.0f, 1.0f, 0.5f}, {1.0f, 2.0f, 1.5f}};
    Load(robot, prize);
    // The largest extents are 3 and 7, both on x, giving about 0.5667 and 0.0857.
    EXPECT_EQ(ListVertices(2), Scaled(robot, static_cast<float>(1.7f / 3.0)));
    EXPECT_EQ(ListVertices(3), Scaled(prize, static_cast<float>(0.6f / 7.0)));
}

// One point has extent 0 on every axis, so there is nothing to divide by and the factor stays 1.
// The drawn polygon repeats the point at its three corners.
TEST_F(LoadPropsTest, ASingleVertexModelIsCompiledUnscaled) {
    const Vertices point = {{0.25f, 0.5f, 0.75f}};
    Load(point, point);
    const Vertices expected = {point[0], point[0], point[0]};
    EXPECT_EQ(ListVertices(2), expected);
    EXPECT_EQ(ListVertices(3), expected);
}

TEST_F(LoadPropsTest, LeavesTheScratchModelEmpty) {
    Load({{0.0f, 0.0f, 0.0f}, {2.0f, 0.4f, 0.2f}, {0.4f, 3.4f, 1.0f}},
         {{0.0f, 0.0f, 0.0f}, {1.2f, 0.1f, 0.4f}, {0.2f, 0.3f, 1.2f}});
    // The display lists hold the geometry by now, so drawing the props does not need this model.
    EXPECT_EQ(propModel.vertices, nullptr);
    EXPECT_EQ(propModel.objects, nullptr);
    EXPECT_EQ(propModel.vertexCount, 0u);
    EXPECT_EQ(propModel.objectCount, 0u);
}

// Each model's objects and the texture slots its file named, for the
// program's warnings: the robot names one texture, the prize file is empty.
TEST_F(LoadPropsTest, RecordsEachModelsObjectsAndTextureSlots) {
    WriteModel(dir + "/robot.wrl", {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    std::ifstream in(dir + "/robot.wrl");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t name = text.find("filename \"\"");
    ASSERT_NE(name, std::string::npos);
    // The 11 characters replaced are the word filename, a space and the two quotes.
    text.replace(name, 11, "filename \"face.bmp\"");
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // LoadProps reads it.
    std::ofstream(dir + "/robot.wrl") << text;
    std::ofstream(dir + "/score.wrl").close();
    TexInit(100);
    // Starting at 4 shows that slots are counted from the table's current position. The ranges
    // exclude their end: the robot's one texture takes 4 to 5, and the prize's 5 to 5 is empty. No
    // face.bmp is written, yet its slot is counted and the load succeeds.
    texTable.nextTexSlot = 4;
    VRMLFailure failure{};
    ASSERT_EQ(LoadProps(&failure), 1);
    EXPECT_STREQ(propLoads[0].path, "robot.wrl");
    EXPECT_EQ(propLoads[0].objectCount, 1u);
    EXPECT_EQ(propLoads[0].firstSlot, 4);
    EXPECT_EQ(propLoads[0].endSlot, 5);
    EXPECT_STREQ(propLoads[1].path, "score.wrl");
    EXPECT_EQ(propLoads[1].objectCount, 0u);
    EXPECT_EQ(propLoads[1].firstSlot, 5);
    EXPECT_EQ(propLoads[1].endSlot, 5);
    TexFree();
    // The table is global, so it is reset for the tests that follow.
    texTable = TextureTable{};
}

// A model file that cannot be read fails the load with its name and why: the
// first that fails, as the robot is loaded before the prize. The scratch
// model is left empty.
TEST_F(LoadPropsTest, AModelThatCannotBeReadFailsWithItsName) {
    const Vertices triangle = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    const struct {
        std::vector<const char*> missing;
        const char* named;
    } cases[] = {{{"robot.wrl"}, "robot.wrl"}, {{"score.wrl"}, "score.wrl"}, {{"robot.wrl", "score.wrl"}, "robot.wrl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // Both files are written anew each round, since the previous round deleted at least one.
        WriteModel(dir + "/robot.wrl", triangle);
        WriteModel(dir + "/score.wrl", triangle);
        for (const char* name : c.missing) ASSERT_EQ(unlink(name), 0);
        VRMLFailure failure{};
        EXPECT_EQ(LoadProps(&failure), 0);
        EXPECT_STREQ(failure.path, c.named);
        EXPECT_STREQ(failure.reason, std::strerror(ENOENT));
        EXPECT_EQ(propModel.vertices, nullptr);
        EXPECT_EQ(propModel.objectCount, 0u);
    }
}

}  // namespace
