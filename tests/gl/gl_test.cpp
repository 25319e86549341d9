#include "tests/gl/gl_test.h"

namespace {

OffscreenContext* suiteContext = nullptr;

}  // namespace

void GLTest::CreateSuiteContext(int width, int height) {
    DestroyOffscreenContext(suiteContext);
    suiteContext = CreateOffscreenContext(width, height);
}

void GLTest::TearDownTestSuite() {
    DestroyOffscreenContext(suiteContext);
    suiteContext = nullptr;
}

void GLTest::SetUp() {
    ASSERT_NE(suiteContext, nullptr) << "no offscreen OpenGL context";
}
