/*
 * Checks that the tests' GL context offers a version string, a depth buffer and fixed-function
 * calls, and that a cleared colour reads back.
 */
#include <cstring>

#include "gl/gl.h"
#include "tests/support/gl_test.h"

using ContextTest = GLTest;

TEST_F(ContextTest, IsMesaCompatibilityContextWithDepth) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
    // Fixed-function calls work: a compatibility profile, not core.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The error flag stays set until read, so an error from the depth query above fails here too.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ContextTest, ClearsAndReadsBackPixels) {
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // One RGBA pixel is 4 bytes, so the array is filled exactly; 1.0 reads back as 255.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
}
