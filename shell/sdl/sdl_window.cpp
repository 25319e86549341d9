// The game window, its icon, and the services the game events and the
// renderer ask of the Linux shell.
#include <SDL.h>
#include <GL/glx.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "render/render.h"
#include "shell/platform.h"
#include "shell/sdl/sdl_events.h"
#include "shell/sdl/sdl_results.h"
#include "shell/sdl/sdl_window.h"

namespace {

// The outer rectangle chosen at creation, kept for fitting the frame at show time.
struct OuterPlace {
    int x, y, width, height;
};

OuterPlace outerPlace;

// Each half is truncated on its own, so odd sizes round the same way on every platform.
int CentredStart(int desktop, int size) {
    return desktop / 2 - size / 2;
}

constexpr int kColourBits[3] = {5, 6, 5};
constexpr int kDepthBits = 16;

// How well a GLX visual serves the request, as the Windows pixel format
// choice ranks formats: a larger rank is worse. -1 for one that cannot serve.
long VisualRank(Display* display, XVisualInfo* visual, int screenDepth) {
    auto get = [&](int attribute) {
        int value = 0;
        return glXGetConfig(display, visual, attribute, &value) == 0 ? value : -1;
    };
    if (visual->c_class != TrueColor || visual->depth != screenDepth) return -1;
    if (get(GLX_USE_GL) != 1 || get(GLX_RGBA) != 1 || get(GLX_DOUBLEBUFFER) != 1 || get(GLX_LEVEL) != 0 ||
        get(GLX_STEREO) != 0) {
        return -1;
    }
    const int colour[3] = {get(GLX_RED_SIZE), get(GLX_GREEN_SIZE), get(GLX_BLUE_SIZE)};
    for (int i = 0; i < 3; ++i) {
        if (colour[i] < kColourBits[i]) return -1;
    }
    const int depth = get(GLX_DEPTH_SIZE);
    if (depth < kDepthBits) return -1;
    // Samples change the picture; then the depth buffer nearest the request,
    // the most colour, and nothing that was not asked for.
    const long samples = get(GLX_SAMPLE_BUFFERS) > 0 ? 1 : 0;
    const long colourBits = colour[0] + colour[1] + colour[2];
    const long extras = get(GLX_ALPHA_SIZE) + get(GLX_STENCIL_SIZE) + get(GLX_ACCUM_RED_SIZE) + get(GLX_AUX_BUFFERS);
    return ((samples * 64 + (depth - kDepthBits)) * 128 + (96 - colourBits)) * 256 + extras;
}

// GLX's own choice prefers the largest depth buffer there is; the Windows
// program gets the one nearest its 16 bits, and so must this window, or the
// robots' edges fall otherwise. 0 when no visual serves (no GLX, say): SDL
// then chooses, and says why it cannot.
VisualID ChooseVisual() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    VisualID chosen = 0;
    int errorBase = 0;
    int eventBase = 0;
    if (glXQueryExtension(display, &errorBase, &eventBase)) {
        XVisualInfo wanted{};
        wanted.screen = DefaultScreen(display);
        int count = 0;
        XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
        long best = -1;
        for (int i = 0; i < count; ++i) {
            const long rank = VisualRank(display, &visuals[i], DefaultDepth(display, wanted.screen));
            if (rank >= 0 && (best < 0 || rank < best)) {
                best = rank;
                chosen = visuals[i].visualid;
            }
        }
        if (visuals) XFree(visuals);
    }
    XCloseDisplay(display);
    return chosen;
}

// The Windows program's request: RGBA, double-buffered, 16 colour and 16 depth bits.
void RequestPixelFormat() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColourBits[0]);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColourBits[1]);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColourBits[2]);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (const VisualID visual = ChooseVisual()) {
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(visual));
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
    }
}

// The display mode of exactly width x height, if the display has one.
int FindDisplayMode(int width, int height, SDL_DisplayMode* mode) {
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    if (!SDL_GetClosestDisplayMode(0, &wanted, mode)) return 0;
    return mode->w == width && mode->h == height;
}

XErrorHandler xErrorHandlerBefore = nullptr;

int XErrorOfTheGame(Display* display, XErrorEvent* error) {
    if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
    return xErrorHandlerBefore ? xErrorHandlerBefore(display, error) : 0;
}

}  // namespace

void HandleLateWakeupErrors() {
    if (!xErrorHandlerBefore) xErrorHandlerBefore = XSetErrorHandler(XErrorOfTheGame);
}

SDL_Window* CreateGameWindow(const char* title, int width, int height) {
    RequestPixelFormat();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (game.fullScreen) {
        // Where the display cannot take the size, the game plays in a
        // borderless window of that size at the top left, as after a refused switch.
        SDL_DisplayMode mode{};
        const int switchable = FindDisplayMode(width, height, &mode);
        flags |= SDL_WINDOW_BORDERLESS | (switchable ? SDL_WINDOW_FULLSCREEN : 0);
        outerPlace = {0, 0, width, height};
        SDL_Window* window = SDL_CreateWindow(title, 0, 0, width, height, flags);
        if (window && switchable) SDL_SetWindowDisplayMode(window, &mode);
        return window;
    }

    // The desktop is read afresh here, not taken from the size start-up recorded.
    SDL_DisplayMode desktop{};
    SDL_GetCurrentDisplayMode(0, &desktop);
    outerPlace = {CentredStart(desktop.w, width), CentredStart(desktop.h, height), width, height};
    return SDL_CreateWindow(title, outerPlace.x, outerPlace.y, width, height, flags);
}

namespace {

// How long start-up waits for the window manager to frame the window and to
// take the fitted size: a window manager answers at once, so only one that
// never does costs this, once.
constexpr Uint32 kWindowManagerWaitMs = 2000;
constexpr Uint32 kWindowManagerPollMs = 5;

struct XWindow {
    Display* display;
    Window window;
};

int XWindowOf(SDL_Window* window, XWindow* x) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    return 1;
}

// Reads up to count 32-bit items of a window property; returns how many it got.
int ReadProperty32(const XWindow& x, Window window, const char* name, Atom type, long* values, int count) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(x.display, name, False);
    if (XGetWindowProperty(x.display, window, property, 0, count, False, type, &actualType, &format, &items,
                           &after, &data) != Success) {
        return 0;
    }
    int got = 0;
    if (data && format == 32) {
        const long* items32 = reinterpret_cast<const long*>(data);
        for (; got < count && got < static_cast<int>(items); ++got) values[got] = items32[got];
    }
    if (data) XFree(data);
    return got;
}

// A window manager that follows the desktop conventions names its check window on the root.
int WindowManagerRunning(const XWindow& x) {
    long check = 0;
    return ReadProperty32(x, DefaultRootWindow(x.display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) == 1;
}

// The Windows game window has a caption with the system menu and a close box
// only: no minimise, maximise, sizing or full-screen action. The window
// manager is asked for the same through the Motif hints, which it reads when
// the window is mapped.
void AskForCloseBoxOnly(const XWindow& x) {
    constexpr long kFunctionsAndDecorations = 1 | 2;
    constexpr long kMove = 4;
    constexpr long kClose = 32;
    constexpr long kBorder = 2;
    constexpr long kTitle = 8;
    constexpr long kMenu = 16;
    const long hints[5] = {kFunctionsAndDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
    const Atom property = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x.display, x.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(x.display);
}

// Polls until ready() holds or the wait's limit has passed; returns ready().
template <typename Ready>
int WaitForWindowManager(Ready ready) {
    const Uint32 start = SDL_GetTicks();
    while (!ready()) {
        if (SDL_GetTicks() - start >= kWindowManagerWaitMs) return 0;
        SDL_Delay(kWindowManagerPollMs);
        SDL_PumpEvents();
    }
    return 1;
}

// The frame as the window manager reports it: left, right, top, bottom.
int FrameExtents(const XWindow& x, long frame[4]) {
    return ReadProperty32(x, x.window, "_NET_FRAME_EXTENTS", XA_CARDINAL, frame, 4) == 4;
}

int ClientIs(const XWindow& x, int width, int height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.display, x.window, &attributes)) return 0;
    return attributes.width == width && attributes.height == height;
}

}  // namespace

void ShowGameWindow(SDL_Window* window) {
    XWindow x{};
    const int framed = !game.fullScreen && XWindowOf(window, &x) && WindowManagerRunning(x);
    if (framed) AskForCloseBoxOnly(x);
    SDL_ShowWindow(window);
    if (!framed) return;

    // The frame is known only once the window manager has framed the shown
    // window; the drawing area is what it leaves of the chosen outer size.
    long frame[4] = {0, 0, 0, 0};
    int sdlFrame[4] = {0, 0, 0, 0};
    auto frameKnown = [&] {
        if (!FrameExtents(x, frame)) return false;
        // SDL places the window by its frame too, so it must know the same one.
        SDL_GetWindowBordersSize(window, &sdlFrame[2], &sdlFrame[0], &sdlFrame[3], &sdlFrame[1]);
        for (int i = 0; i < 4; ++i) {
            if (sdlFrame[i] != frame[i]) return false;
        }
        return true;
    };
    if (!WaitForWindowManager(frameKnown)) return;
    if (frame[0] == 0 && frame[1] == 0 && frame[2] == 0 && frame[3] == 0) return;
    // A frame that would leave no drawing area is not one to fit.
    if (frame[0] < 0 || frame[1] < 0 || frame[2] < 0 || frame[3] < 0) return;
    if (frame[0] + frame[1] >= outerPlace.width || frame[2] + frame[3] >= outerPlace.height) return;
    const int left = static_cast<int>(frame[0]);
    const int top = static_cast<int>(frame[2]);
    const int width = outerPlace.width - left - static_cast<int>(frame[1]);
    const int height = outerPlace.height - top - static_cast<int>(frame[3]);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, outerPlace.x + left, outerPlace.y + top);
    // Start-up sets the GL viewport from the drawing area next.
    WaitForWindowManager([&] { return ClientIs(x, width, height); });
}

namespace {

// Window icons are small; a larger picture is not an icon of ours.
constexpr png_uint_32 kMaxIconSide = 256;

}  // namespace

void SetWindowIconFromPng(SDL_Window* window, const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return;
    if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide || image.height > kMaxIconSide) {
        png_image_free(&image);
        return;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;

    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The platform services.

SdlShell sdlShell;

void HostDrawingAreaSize(int* width, int* height) {
    SDL_GL_GetDrawableSize(sdlShell.window, width, height);
}

void HostPresentFrame() {
    SDL_GL_SwapWindow(sdlShell.window);
}

// Every tick asks for the title; the window manager and the X server are
// told only when the text changes.
void PlatformSetTitle(const char* text) {
    if (std::strncmp(sdlShell.title, text, sizeof sdlShell.title) == 0) return;
    std::snprintf(sdlShell.title, sizeof sdlShell.title, "%s", text);
    SDL_SetWindowTitle(sdlShell.window, text);
}

void PlatformShowResults(const char* text, const char* caption) {
    RunResultsBox(text, caption);
}

// X servers keep their depth, so only the size can be put back. The display
// was switched only for a full-screen window; leaving full screen returns it
// to the desktop mode SDL found at start, which is the size start-up recorded.
void PlatformSetDisplayMode(int, int, int) {
    if (SDL_GetWindowFlags(sdlShell.window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(sdlShell.window, 0);
}

void PlatformShowCursor() {
    SDL_ShowCursor(SDL_ENABLE);
}

// A last beat may have woken the event loop by an X event to the game window,
// sent on another connection of SDL's; a round trip on the window's own
// connection once the timer has stopped lets the server take that event
// while the window is still there, before its end can come.
void PlatformStopTimer() {
    StopGameTimer();
    XWindow x{};
    if (sdlShell.window && XWindowOf(sdlShell.window, &x)) XSync(x.display, False);
}

std::int64_t PlatformClockNs() {
    const Uint64 count = SDL_GetPerformanceCounter();
    const Uint64 hz = SDL_GetPerformanceFrequency();
    // In two parts: the count times 10^9 would overflow within hours.
    return static_cast<std::int64_t>(count / hz * 1000000000ull + count % hz * 1000000000ull / hz);
}

// On stdout, where scripts and players read it; a line that cannot be written fails the run.
int PlatformShowTimedemoResult(const char* line) {
    if (std::printf("%s\n", line) >= 0 && std::fflush(stdout) == 0) return 1;
    std::fprintf(stderr, "quibo: cannot write the timedemo result: %s\n", std::strerror(errno));
    return 0;
}

void PlatformQuit(int exitCode) {
    sdlShell.quitRequested = 1;
    sdlShell.exitCode = exitCode;
}
