// The game's own assets through the game's own readers: every image loads as
// the texture it is meant to be, and both models load whole, wound and sized
// the way the game draws them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gl/gl.h"
#include "tests/support/gl_test.h"
#include "texture/texture.h"
#include "vrml/vrml.h"

namespace {

// Runs in the data folder, as the game does, with the game's texture table.
class AssetTest : public GLTest {
protected:
    static void SetUpTestSuite() {
        CreateSuiteContext(64, 64);
        ASSERT_EQ(chdir(QUIBO_DATA_DIR), 0);
        TexInit(100);
    }
    static void TearDownTestSuite() {
        TexFree();
        GLTest::TearDownTestSuite();
    }
    void TearDown() override { VRMLFree(&model); }
    VRMLModel model{};
    VRMLFailure failure{};
};

struct ImageCase {
    const char* name;
    uint32_t width, height;
};

TEST_F(AssetTest, EveryImageLoadsAsA24BitBmpOfItsSize) {
    const ImageCase cases[] = {
        {"floor.bmp", 256, 256}, {"wall.bmp", 256, 256}, {"flare.bmp", 256, 256}, {"robotface.bmp", 64, 64}};
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        bmpWidth = bmpHeight = 0;
        EXPECT_EQ(LoadBMP(c.name, 1), 1);
        EXPECT_EQ(bmpWidth, c.width);
        EXPECT_EQ(bmpHeight, c.height);
    }
}

// What the file itself lays out: tuple lines per pool, face lines per
// coordinate index block, and the last tuple of each pool as written.
struct FileLayout {
    std::vector<uint32_t> poolTuples;      // vertices, normals, texture coordinates
    std::vector<std::vector<float>> lastTuple;
    std::vector<uint32_t> faceLines;       // one entry per face set
};

FileLayout ReadLayout(const char* path) {
    FileLayout layout;
    std::ifstream in(path);
    std::string line, last;
    enum { kNone, kPool, kFaces } block = kNone;
    while (std::getline(in, line)) {
        bool closes = line.find(']') != std::string::npos;
        if (block == kPool && !closes) {
            ++layout.poolTuples.back();
            last = line;
        } else if (block == kPool) {
            std::vector<float> values(3, 0.0f);
            int n = std::sscanf(last.c_str(), "%f %f %f", &values[0], &values[1], &values[2]);
            values.resize(n > 0 ? n : 0);
            layout.lastTuple.push_back(values);
        } else if (block == kFaces && !closes) {
            ++layout.faceLines.back();
        }
        if (closes) block = kNone;
        if (line.find("point [") != std::string::npos || line.find("vector [") != std::string::npos) {
            block = kPool;
            layout.poolTuples.push_back(0);
        } else if (line.find(" coordIndex [") != std::string::npos) {
            block = kFaces;
            layout.faceLines.push_back(0);
        }
    }
    return layout;
}

struct ModelCase {
    const char* file;
    float target;  // largest extent the game scales the model to
    uint32_t objects;
};

const ModelCase kModels[] = {{"robot.wrl", 1.7f, 8}, {"score.wrl", 0.6f, 5}};

float Largest(const VRMLModel& m) { return std::max(std::max(m.sizeX, m.sizeY), m.sizeZ); }

void Cross(const float* a, const float* b, const float* c, float* out) {
    float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
}

TEST_F(AssetTest, ModelsLoadEveryLineOfTheirFile) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.file);
        FileLayout layout = ReadLayout(c.file);
        ASSERT_EQ(VRMLLoad(&model, c.file, &failure), 1) << failure.reason;
        EXPECT_EQ(model.cullFace, static_cast<GLenum>(GL_BACK));
        ASSERT_EQ(model.objectCount, c.objects);
        ASSERT_EQ(layout.poolTuples.size(), 3u);
        EXPECT_EQ(model.vertexCount, layout.poolTuples[0]);
        EXPECT_EQ(model.normalCount, layout.poolTuples[1]);
        EXPECT_EQ(model.texCoordCount, layout.poolTuples[2]);
        // The last entry of each pool holds the file's last tuple: no line fell off the end.
        const float* lastEntries[3] = {model.vertices[model.vertexCount - 1], model.normals[model.normalCount - 1],
                                       model.texCoords[model.texCoordCount - 1]};
        for (int pool = 0; pool < 3; ++pool) {
            ASSERT_EQ(layout.lastTuple[pool].size(), pool == 2 ? 2u : 3u);
            for (size_t k = 0; k < layout.lastTuple[pool].size(); ++k) {
                EXPECT_EQ(lastEntries[pool][k], layout.lastTuple[pool][k]) << "pool " << pool;
            }
        }
        ASSERT_EQ(layout.faceLines.size(), size_t(c.objects));
        for (uint32_t i = 0; i < model.objectCount; ++i) {
            const VRMLObject& object = model.objects[i];
            EXPECT_EQ(object.triangleCount, layout.faceLines[i]) << "object " << i;
            for (uint32_t k = 0; k < object.triangleCount * 3; ++k) {
                EXPECT_LT(uint32_t(object.vertexIndex[k]), model.vertexCount);
                EXPECT_LT(uint32_t(object.normalIndex[k]), model.normalCount);
                EXPECT_LT(uint32_t(object.texCoordIndex[k]), model.texCoordCount);
            }
        }
        for (uint32_t k = 0; k < model.texCoordCount; ++k) {
            for (float st : model.texCoords[k]) {
                EXPECT_GE(st, 0.0f);
                EXPECT_LE(st, 1.0f);
            }
        }
        VRMLFree(&model);
    }
}

// Counter-clockwise from outside: each triangle's winding agrees with its
// normal, and the whole surface encloses a positive volume.
TEST_F(AssetTest, ModelsAreWoundCounterClockwiseWithOutwardNormals) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(VRMLLoad(&model, c.file, &failure), 1) << failure.reason;
        double volume = 0;
        for (uint32_t i = 0; i < model.objectCount; ++i) {
            const VRMLObject& object = model.objects[i];
            for (uint32_t t = 0; t < object.triangleCount; ++t) {
                const float* a = model.vertices[object.vertexIndex[3 * t]];
                const float* b = model.vertices[object.vertexIndex[3 * t + 1]];
                const float* d = model.vertices[object.vertexIndex[3 * t + 2]];
                float n[3];
                Cross(a, b, d, n);
                for (int corner = 0; corner < 3; ++corner) {
                    const float* normal = model.normals[object.normalIndex[3 * t + corner]];
                    EXPECT_GT(n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2], 0.0f)
                        << "object " << i << " triangle " << t;
                }
                volume += (a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
                           a[2] * (b[0] * d[1] - b[1] * d[0])) / 6.0;
            }
        }
        EXPECT_GT(volume, 0.0);
        VRMLFree(&model);
    }
}

TEST_F(AssetTest, ModelTexturesAreFoundInTheDataFolder) {
    int textured = 0;
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(VRMLLoad(&model, c.file, &failure), 1) << failure.reason;
        for (uint32_t i = 0; i < model.objectCount; ++i) {
            const VRMLObject& object = model.objects[i];
            if (object.textureName[0] == '\0') {
                EXPECT_EQ(object.texture, 0);
                continue;
            }
            ++textured;
            EXPECT_NE(object.texture, 0) << object.textureName;
            EXPECT_TRUE(std::filesystem::exists(object.textureName)) << object.textureName;
        }
        VRMLFree(&model);
    }
    EXPECT_GE(textured, 1);
}

// At the game's scale the feet touch the floor: 0.1 below the origin, which
// the game places at y = -1.9. The face plate and the visor look along +z.
TEST_F(AssetTest, RobotStandsOnTheFloorFacingForward) {
    ASSERT_EQ(VRMLLoad(&model, "robot.wrl", &failure), 1) << failure.reason;
    VRMLScale(&model, 1.7f / Largest(model));
    VRMLBounds(&model);
    EXPECT_NEAR(model.minY, -0.1f, 1e-5f);
    EXPECT_NEAR(model.sizeY, 1.7f, 1e-5f);
    int faceParts = 0;
    for (uint32_t i = 0; i < model.objectCount; ++i) {
        const VRMLObject& object = model.objects[i];
        if (object.textureName[0] == '\0' && object.transparency >= 1.0f) continue;
        ++faceParts;
        float frontZ = -1e9f;
        for (uint32_t k = 0; k < object.triangleCount * 3; ++k) {
            const float* v = model.vertices[object.vertexIndex[k]];
            EXPECT_GT(v[2], 0.0f) << object.textureName;
            EXPECT_GT(v[1], 0.6f * model.maxY);  // up on the head
            frontZ = std::max(frontZ, v[2]);
        }
        EXPECT_GT(frontZ, 0.5f * model.maxZ);
    }
    EXPECT_EQ(faceParts, 2);  // the textured face plate and the translucent visor
}

// Scaled to 0.6 and placed at y = -1.94, the prize floats on or just above the
// floor, centred on the vertical axis it spins about.
TEST_F(AssetTest, PrizeSitsJustAboveTheFloorAroundItsSpinAxis) {
    ASSERT_EQ(VRMLLoad(&model, "score.wrl", &failure), 1) << failure.reason;
    VRMLScale(&model, 0.6f / Largest(model));
    VRMLBounds(&model);
    EXPECT_GE(model.minY, -0.06f);
    EXPECT_LE(model.minY, 0.0f);
    EXPECT_NEAR(model.minX + model.maxX, 0.0f, 1e-4f);
    EXPECT_NEAR(model.minZ + model.maxZ, 0.0f, 1e-4f);
}

}  // namespace
