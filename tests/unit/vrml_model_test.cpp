/*
 * Checks what VRMLBounds, VRMLCenter, VRMLScale and VRMLFree do to a VRMLModel, on models of at
 * most two vertices built in memory. ModelOf allocates the arrays, VRMLBounds fills the box fields
 * before another call is tried, and the two Expect helpers compare the result exactly, without a
 * tolerance. A test that builds its model with ModelOf ends with VRMLFree, since the model owns
 * those arrays.
 */
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include <gtest/gtest.h>

#include "vrml/vrml.h"

namespace {

// A loaded-looking model of the given vertices, one normal of (0, 0, 1).
VRMLModel ModelOf(std::initializer_list<std::array<float, 3>> points) {
    VRMLModel model{};
    // GL_FRONT is not zero, so the VRMLFree test can tell a kept cull face from a cleared one.
    model.cullFace = GL_FRONT;
    model.vertexCount = static_cast<uint32_t>(points.size());
    model.vertices = static_cast<float(*)[3]>(std::calloc(points.size(), sizeof(float[3])));
    uint32_t i = 0;
    for (const auto& p : points) {
        for (int a = 0; a < 3; ++a) model.vertices[i][a] = p[a];
        ++i;
    }
    model.normalCount = 1;
    model.normals = static_cast<float(*)[3]>(std::calloc(1, sizeof(float[3])));
    model.normals[0][2] = 1.0f;
    return model;
}

// Exact comparison works because the expected values are ones a float holds without error: halves,
// small whole numbers and multiples of the smallest float.
void ExpectVertex(const VRMLModel& model, uint32_t i, float x, float y, float z) {
    EXPECT_EQ(model.vertices[i][0], x) << "vertex " << i;
    EXPECT_EQ(model.vertices[i][1], y) << "vertex " << i;
    EXPECT_EQ(model.vertices[i][2], z) << "vertex " << i;
}

void ExpectBox(const VRMLModel& m, float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    EXPECT_EQ(m.minX, minX);
    EXPECT_EQ(m.maxX, maxX);
    EXPECT_EQ(m.minY, minY);
    EXPECT_EQ(m.maxY, maxY);
    EXPECT_EQ(m.minZ, minZ);
    EXPECT_EQ(m.maxZ, maxZ);
    // The sizes have to agree with the limits: -1 to 3 on x means a sizeX of 4.
    EXPECT_EQ(m.sizeX, maxX - minX);
    EXPECT_EQ(m.sizeY, maxY - minY);
    EXPECT_EQ(m.sizeZ, maxZ - minZ);
}

TEST(VRMLBounds, OneVertexGivesAPointBox) {
    VRMLModel model = ModelOf({{1.0f, 2.0f, 3.0f}});
    VRMLBounds(&model);
    ExpectBox(model, 1.0f, 1.0f, 2.0f, 2.0f, 3.0f, 3.0f);
    EXPECT_EQ(model.sizeX, 0.0f);
    VRMLFree(&model);
}

TEST(VRMLBounds, SpansEveryAxis) {
    VRMLModel model = ModelOf({{-1.0f, 0.0f, 2.0f}, {3.0f, -4.0f, 5.0f}});
    VRMLBounds(&model);
    ExpectBox(model, -1.0f, 3.0f, -4.0f, 0.0f, 2.0f, 5.0f);
    EXPECT_EQ(model.sizeX, 4.0f);
    EXPECT_EQ(model.sizeY, 4.0f);
    EXPECT_EQ(model.sizeZ, 3.0f);
    VRMLFree(&model);
}

TEST(VRMLBounds, NoVertexGivesTheOrigin) {
    VRMLModel model{};
    // A leftover value that VRMLBounds must overwrite even with no vertex to look at. Nothing is
    // allocated here, so there is nothing to free.
    model.minX = 7.0f;
    VRMLBounds(&model);
    ExpectBox(model, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(VRMLCenter, MovesTheBoxCentreToTheOriginAndKeepsTheBounds) {
    VRMLModel model = ModelOf({{-1.0f, 0.0f, 2.0f}, {3.0f, -4.0f, 5.0f}});
    VRMLBounds(&model);
    VRMLCenter(&model);
    // The box centre is (1, -2, 3.5), so vertex 0 becomes (-1 - 1, 0 + 2, 2 - 3.5).
    ExpectVertex(model, 0, -2.0f, 2.0f, -1.5f);
    ExpectVertex(model, 1, 2.0f, -2.0f, 1.5f);
    // Still the box from before the move, which no longer encloses the moved vertices.
    ExpectBox(model, -1.0f, 3.0f, -4.0f, 0.0f, 2.0f, 5.0f);
    VRMLFree(&model);
}

// With d the smallest float, the box from d to 4d has extent 3d; half of it
// (1.5d) is no float. Kept in double the offset is -2.5d, rounded to -2d;
// rounded to 2d first it would be -3d.
TEST(VRMLCenter, RoundsOnlyTheOffsetToFloat) {
    const float d = std::numeric_limits<float>::denorm_min();
    VRMLModel model = ModelOf({{d, 0.0f, 0.0f}, {4 * d, 0.0f, 0.0f}});
    VRMLBounds(&model);
    ASSERT_EQ(model.sizeX, 3 * d);
    VRMLCenter(&model);
    // These are d - 2d and 4d - 2d; an offset of -3d would give -2d and d instead.
    ExpectVertex(model, 0, -d, 0.0f, 0.0f);
    ExpectVertex(model, 1, 2 * d, 0.0f, 0.0f);
    VRMLFree(&model);
}

TEST(VRMLScale, ScalesVerticesOnly) {
    VRMLModel model = ModelOf({{-1.0f, 0.0f, 2.0f}, {3.0f, -4.0f, 5.0f}});
    VRMLBounds(&model);
    VRMLScale(&model, 0.5f);
    ExpectVertex(model, 0, -0.5f, 0.0f, 1.0f);
    ExpectVertex(model, 1, 1.5f, -2.0f, 2.5f);
    // The sizes still describe the unscaled vertices, whose x runs from -1 to 3.
    EXPECT_EQ(model.sizeX, 4.0f);
    EXPECT_EQ(model.sizeY, 4.0f);
    EXPECT_EQ(model.sizeZ, 3.0f);
    EXPECT_EQ(model.normals[0][0], 0.0f);
    EXPECT_EQ(model.normals[0][1], 0.0f);
    EXPECT_EQ(model.normals[0][2], 1.0f);
    VRMLFree(&model);
}

TEST(VRMLFree, EmptiesTheModelButKeepsTheCullFace) {
    VRMLModel model = ModelOf({{-1.0f, 0.0f, 2.0f}, {3.0f, -4.0f, 5.0f}});
    // ModelOf leaves out texture coordinates and objects, so they are added here to give each
    // pointer checked below something to lose.
    model.texCoordCount = 1;
    model.texCoords = static_cast<float(*)[2]>(std::calloc(1, sizeof(float[2])));
    model.objectCount = 1;
    model.objects = static_cast<VRMLObject*>(std::calloc(1, sizeof(VRMLObject)));
    model.objects[0].triangleCount = 1;
    model.objects[0].vertexIndex = static_cast<int32_t*>(std::calloc(3, sizeof(int32_t)));
    model.objects[0].normalIndex = static_cast<int32_t*>(std::calloc(3, sizeof(int32_t)));
    model.objects[0].texCoordIndex = static_cast<int32_t*>(std::calloc(3, sizeof(int32_t)));
    VRMLBounds(&model);
    VRMLFree(&model);
    ExpectBox(model, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(model.objectCount, 0u);
    EXPECT_EQ(model.vertexCount, 0u);
    EXPECT_EQ(model.normalCount, 0u);
    EXPECT_EQ(model.texCoordCount, 0u);
    EXPECT_EQ(model.vertices, nullptr);
    EXPECT_EQ(model.normals, nullptr);
    EXPECT_EQ(model.texCoords, nullptr);
    EXPECT_EQ(model.objects, nullptr);
    // The cast gives both sides one unsigned type; GL_FRONT alone is a signed literal.
    EXPECT_EQ(model.cullFace, static_cast<GLenum>(GL_FRONT));
}

}  // namespace
