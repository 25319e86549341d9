#pragma once

#include <gtest/gtest.h>

#include "offscreen/offscreen.h"

// Each suite that derives from this gets a fresh context of 64 x 64 pixels
// (or the size its SetUpTestSuite asks for) for all its tests.
class GLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CreateSuiteContext(64, 64); }
    static void TearDownTestSuite();
    static void CreateSuiteContext(int width, int height);
    void SetUp() override;
};
