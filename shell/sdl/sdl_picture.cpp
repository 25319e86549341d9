// The game's picture at the chosen size, drawn into a framebuffer of its own,
// and its scaling to whatever the window's drawing area is: the game draws
// the replay tool's picture whatever size the window has. Where the drawing
// area is the picture's size the game draws straight into the window, which
// saves the copy; the notices go over either.
#include <SDL.h>

#include "gl/gl.h"
#include "render/render.h"
#include "shell/sdl/sdl_notice.h"
#include "shell/sdl/sdl_picture.h"
#include "shell/sdl/sdl_window.h"

namespace {

struct PictureBuffer {
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLint filter = GL_LINEAR;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    int direct = 0;  // the game draws its next frame into the window
};

PictureBuffer picture;

void DrawableSize(int* width, int* height);
void BindForNextFrame(int areaWidth, int areaHeight);

template <typename Function>
int Load(Function* function, const char* name) {
    *function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    return *function != nullptr;
}

}  // namespace

ScaledPlace ScalePicture(int width, int height, int areaWidth, int areaHeight) {
    ScaledPlace place{0, 0, areaWidth, areaHeight};
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return place;
    const long long across = static_cast<long long>(areaWidth) * height;
    const long long down = static_cast<long long>(areaHeight) * width;
    // The side that fills the area first decides; the other is rounded to the nearest pixel.
    if (across <= down) {
        place.height = static_cast<int>((2 * across + width) / (2LL * width));
    } else {
        place.width = static_cast<int>((2 * down + height) / (2LL * height));
    }
    if (place.width < 1) place.width = 1;
    if (place.height < 1) place.height = 1;
    place.x = (areaWidth - place.width) / 2;
    place.y = (areaHeight - place.height) / 2;
    return place;
}

int OpenPicture(int width, int height, int bilinear) {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    if (!Load(&genFramebuffers, "glGenFramebuffers") || !Load(&genRenderbuffers, "glGenRenderbuffers") ||
        !Load(&bindRenderbuffer, "glBindRenderbuffer") || !Load(&renderbufferStorage, "glRenderbufferStorage") ||
        !Load(&framebufferRenderbuffer, "glFramebufferRenderbuffer") ||
        !Load(&checkFramebufferStatus, "glCheckFramebufferStatus") ||
        !Load(&picture.bindFramebuffer, "glBindFramebuffer") ||
        !Load(&picture.blitFramebuffer, "glBlitFramebuffer")) {
        return SDL_SetError("the OpenGL driver has no framebuffer objects");
    }
    // What the replay tool's offscreen surface has: 8 bits a colour and a 16-bit depth buffer.
    GLuint buffers[2] = {0, 0};
    genRenderbuffers(2, buffers);
    genFramebuffers(1, &picture.framebuffer);
    picture.bindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    bindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    bindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    bindRenderbuffer(GL_RENDERBUFFER, 0);
    // Mesa keeps a framebuffer object's rows the other way up from a window's
    // (and the replay tool's surface's), which moves a texture sample here
    // and there by a rounding: stored as a window is, it gets their picture.
    PFNGLFRAMEBUFFERPARAMETERIPROC framebufferParameteri;
    if (SDL_GL_ExtensionSupported("GL_MESA_framebuffer_flip_y") &&
        Load(&framebufferParameteri, "glFramebufferParameteri")) {
        framebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, 1);
    }
    if (checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return SDL_SetError("the OpenGL driver cannot draw a %d x %d picture offscreen", width, height);
    }
    picture.width = width;
    picture.height = height;
    // The player's choice for the textures is the choice for the picture too.
    picture.filter = bilinear ? GL_LINEAR : GL_NEAREST;
    int areaWidth = 0;
    int areaHeight = 0;
    DrawableSize(&areaWidth, &areaHeight);
    BindForNextFrame(areaWidth, areaHeight);
    return 1;
}

namespace {

void DrawableSize(int* width, int* height) {
    // In pixels, not in the desktop's points: a high-DPI window has more.
    SDL_GL_GetDrawableSize(sdlShell.window, width, height);
}

// The game's next frame goes to the window where it fills it, else into the picture.
void BindForNextFrame(int areaWidth, int areaHeight) {
    picture.direct = areaWidth == picture.width && areaHeight == picture.height;
    picture.bindFramebuffer(GL_FRAMEBUFFER, picture.direct ? 0 : picture.framebuffer);
}

// The game's frame, drawn into the window's back buffer, into the framebuffer.
void HoldWindowFrame() {
    picture.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    picture.bindFramebuffer(GL_DRAW_FRAMEBUFFER, picture.framebuffer);
    picture.blitFramebuffer(0, 0, picture.width, picture.height, 0, 0, picture.width, picture.height,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// The held picture scaled into the window, the notices over it, shown.
void ShowHeld(int areaWidth, int areaHeight) {
    const ScaledPlace place = ScalePicture(picture.width, picture.height, areaWidth, areaHeight);
    picture.bindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer);
    picture.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The bars: the clear colour is the game's black throughout.
    glClear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom.
    const int bottom = areaHeight - place.y - place.height;
    picture.blitFramebuffer(0, 0, picture.width, picture.height, place.x, bottom, place.x + place.width,
                            bottom + place.height, GL_COLOR_BUFFER_BIT, picture.filter);
    DrawNotices(areaWidth, areaHeight);
    SDL_GL_SwapWindow(sdlShell.window);
}

}  // namespace

void ShowPicture() {
    if (!picture.framebuffer) return;
    int areaWidth = 0;
    int areaHeight = 0;
    DrawableSize(&areaWidth, &areaHeight);
    ShowHeld(areaWidth, areaHeight);
    BindForNextFrame(areaWidth, areaHeight);
}

void HostDrawingAreaSize(int* width, int* height) {
    *width = picture.width;
    *height = picture.height;
}

void HostPresentFrame() {
    if (!picture.framebuffer) return;
    int areaWidth = 0;
    int areaHeight = 0;
    DrawableSize(&areaWidth, &areaHeight);
    if (picture.direct && areaWidth == picture.width && areaHeight == picture.height) {
        // Kept before the notices go over it, for a pause or an uncovered
        // window to show again: what a window shows once swapped cannot be
        // read back whole (another window may lie over it).
        HoldWindowFrame();
        picture.bindFramebuffer(GL_FRAMEBUFFER, 0);
        DrawNotices(areaWidth, areaHeight);
        SDL_GL_SwapWindow(sdlShell.window);
        return;
    }
    // Drawn into the window, which has changed its size since: scaled as any.
    if (picture.direct) HoldWindowFrame();
    ShowHeld(areaWidth, areaHeight);
    BindForNextFrame(areaWidth, areaHeight);
}
