#pragma once

#include <gtest/gtest.h>

// A real offscreen OpenGL context on Mesa's software renderer (EGL pbuffer,
// compatibility profile, RGBA with a depth buffer).
struct OffscreenContext;

// Creates a context of the given size and makes it current; null on failure.
OffscreenContext* CreateOffscreenContext(int width, int height);
void DestroyOffscreenContext(OffscreenContext* context);
// Size of the current offscreen surface.
int OffscreenWidth();
int OffscreenHeight();

// Each suite that derives from this gets a fresh context of 64 x 64 pixels
// (or the size its SetUpTestSuite asks for) for all its tests.
class GLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CreateSuiteContext(64, 64); }
    static void TearDownTestSuite();
    static void CreateSuiteContext(int width, int height);
    void SetUp() override;
};
