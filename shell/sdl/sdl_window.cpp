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

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "render/render.h"
#include "shell/platform.h"
#include "shell/sdl/sdl_events.h"
#include "shell/sdl/sdl_results.h"
#include "shell/sdl/sdl_window.h"

namespace {

// The chosen size, kept for placing the window once its frame is known.
int chosenWidth = 0;
int chosenHeight = 0;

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

XErrorHandler xErrorHandlerBefore = nullptr;

int XErrorOfTheGame(Display* display, XErrorEvent* error) {
    if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
    return xErrorHandlerBefore ? xErrorHandlerBefore(display, error) : 0;
}

std::atomic<int> displayGone{0};

// The X server is gone (killed, its session ended): Xlib cannot go on and
// ends the process once this returns, but SDL's own end, at exit, would wait
// for the server for ever. So the game says so once and ends here, SDL's end
// left out; the recorder's end at exit keeps what was played.
int DisplayGone(Display*) {
    if (displayGone.exchange(1)) _exit(1);
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "quibo: the display %s went away; the game ends\n", name && *name ? name : "(none)");
    std::exit(1);
}

}  // namespace

void HandleLateWakeupErrors() {
    if (!xErrorHandlerBefore) xErrorHandlerBefore = XSetErrorHandler(XErrorOfTheGame);
}

void HandleDisplayLoss() {
    XSetIOErrorHandler(DisplayGone);
}

void QuitSdl() {
    if (!displayGone) SDL_Quit();
}

SDL_Rect PlaceGameWindow(int width, int height, const SDL_Rect& desktop, const SDL_Rect& workArea,
                         const WindowFrame& frame) {
    const int frameWidth = frame.left + frame.right;
    const int frameHeight = frame.top + frame.bottom;
    if (width > 0 && height > 0 && desktop.w >= 2 * width && desktop.h >= 2 * height) {
        const int across = (workArea.w - frameWidth) / width;
        const int down = (workArea.h - frameHeight) / height;
        const int multiple = across < down ? across : down;
        if (multiple >= 2) {
            const int clientWidth = multiple * width;
            const int clientHeight = multiple * height;
            return {workArea.x + CentredStart(workArea.w, clientWidth + frameWidth) + frame.left,
                    workArea.y + CentredStart(workArea.h, clientHeight + frameHeight) + frame.top, clientWidth,
                    clientHeight};
        }
    }
    return {desktop.x + CentredStart(desktop.w, width) + frame.left,
            desktop.y + CentredStart(desktop.h, height) + frame.top, width - frameWidth, height - frameHeight};
}

SDL_Window* CreateGameWindow(const char* title, int width, int height) {
    RequestPixelFormat();
    chosenWidth = width;
    chosenHeight = height;
    // The picture is scaled to the drawable, which on a high-DPI desktop has
    // more pixels than the window has points.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop is read afresh here, not taken from the size start-up recorded.
    SDL_Rect desktop{0, 0, width, height};
    SDL_GetDisplayBounds(0, &desktop);
    if (game.fullScreen) {
        // The desktop's own full screen: the display's mode is never changed,
        // so nothing is left to put back, however the program ends. Where no
        // window manager makes it cover the screen, its size does.
        return SDL_CreateWindow(title, desktop.x, desktop.y, desktop.w, desktop.h,
                                flags | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    }
    // Placed as if unframed; a window manager's frame is fitted at show time.
    SDL_Rect workArea = desktop;
    SDL_GetDisplayUsableBounds(0, &workArea);
    const SDL_Rect place = PlaceGameWindow(width, height, desktop, workArea, WindowFrame{});
    return SDL_CreateWindow(title, place.x, place.y, place.w, place.h, flags | SDL_WINDOW_RESIZABLE);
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
    SDL_ShowWindow(window);
    if (!game.fullScreen) FitWindowToFrame(window);
}

void FitWindowToFrame(SDL_Window* window) {
    XWindow x{};
    if (!XWindowOf(window, &x) || !WindowManagerRunning(x)) return;

    // The frame is known only once the window manager has framed the shown window.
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
    if (frame[0] + frame[1] >= chosenWidth || frame[2] + frame[3] >= chosenHeight) return;
    const WindowFrame fitted{static_cast<int>(frame[0]), static_cast<int>(frame[1]), static_cast<int>(frame[2]),
                             static_cast<int>(frame[3])};
    SDL_Rect desktop{0, 0, chosenWidth, chosenHeight};
    SDL_GetDisplayBounds(0, &desktop);
    SDL_Rect workArea = desktop;
    SDL_GetDisplayUsableBounds(0, &workArea);
    const SDL_Rect place = PlaceGameWindow(chosenWidth, chosenHeight, desktop, workArea, fitted);
    SDL_SetWindowSize(window, place.w, place.h);
    SDL_SetWindowPosition(window, place.x, place.y);
    // The window stands as planned before the first frame is shown.
    WaitForWindowManager([&] { return ClientIs(x, place.w, place.h); });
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

// Every tick asks for the title; the window manager and the X server are
// told only when the text changes.
void PlatformSetTitle(const char* text) {
    if (std::strncmp(sdlShell.title, text, sizeof sdlShell.title) == 0) return;
    std::snprintf(sdlShell.title, sizeof sdlShell.title, "%s", text);
    SDL_SetWindowTitle(sdlShell.window, text);
}

void PlatformShowResults(const char* text, const char* caption) {
    RunResultsBox(text, caption, sdlShell.window);
}

// Full screen is the desktop's own: the display's mode was never changed.
void PlatformSetDisplayMode(int, int, int) {}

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
