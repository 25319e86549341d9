/*
 * Sets up an OpenGL context that draws into an EGL pbuffer, with no window. Creation runs from
 * display to config, surface and context, each step needing the one before, and ends by making the
 * context current. A file-wide pointer remembers the newest context, and the size queries answer
 * from it, or 0 when there is none.
 */
#include "offscreen/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "gl/gl.h"

struct OffscreenContext {
    EGLDisplay display;
    EGLSurface surface;
    EGLContext context;
    int width;
    int height;
};

namespace {

OffscreenContext* current = nullptr;

}  // namespace

OffscreenContext* CreateOffscreenContext(int width, int height) {
    // Mesa's surfaceless platform needs no display server.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return nullptr;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return nullptr;
    const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 16,
        EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) return nullptr;
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE) return nullptr;
    // Must precede eglCreateContext, which creates a context for the bound API; EGL's default is
    // OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
    const EGLint contextAttribs[] = {
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        eglDestroySurface(display, surface);
        return nullptr;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) return nullptr;
    auto* result = new OffscreenContext{display, surface, context, width, height};
    current = result;
    return result;
}

void DestroyOffscreenContext(OffscreenContext* context) {
    if (!context) return;
    // Released first, because EGL puts off destroying a context or surface that is still current.
    eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(context->display, context->context);
    eglDestroySurface(context->display, context->surface);
    // Destroying an older context leaves the size queries on the newer one.
    if (current == context) current = nullptr;
    delete context;
}

int OffscreenWidth() { return current ? current->width : 0; }
int OffscreenHeight() { return current ? current->height : 0; }
