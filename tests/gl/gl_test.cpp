#include "tests/gl/gl_test.h"

#include <cstdlib>

namespace {

OffscreenContext* suiteContext = nullptr;

}  // namespace

void GLTest::CreateSuiteContext(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
    // The leak check at exit stops every thread; under load it has crashed on
    // the software renderer's workers as they went. Rendered in this thread
    // instead, the pixels are the same.
    setenv("LP_NUM_THREADS", "0", 0);
#endif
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
