#include "tests/support/gl_test.h"

#include <cstdlib>

namespace {

OffscreenContext* suiteContext = nullptr;

}  // namespace

void GLTest::CreateSuiteContext(int width, int height) {
    // Mesa's shader cache would write into the home folder, from a thread of
    // its own that may still be ending when the sanitized build's leak check
    // stops every thread at exit (which then crashed under load).
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#if defined(__SANITIZE_ADDRESS__)
    // The same for the renderer's workers: rendered in this thread instead,
    // the pixels are the same.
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
