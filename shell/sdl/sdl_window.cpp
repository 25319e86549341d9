// The game window, its icon, and the services the game events and the
// renderer ask of the Linux shell.
#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "render/render.h"
#include "shell/platform.h"
#include "shell/sdl/sdl_shell.h"
#include "vrml/vrml.h"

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

// Minimum sizes: GLX hands out the nearest visual that has at least these.
void RequestPixelFormat() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The display mode of exactly width x height, if the display has one.
int FindDisplayMode(int width, int height, SDL_DisplayMode* mode) {
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    if (!SDL_GetClosestDisplayMode(0, &wanted, mode)) return 0;
    return mode->w == width && mode->h == height;
}

}  // namespace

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

void ShowGameWindow(SDL_Window* window) {
    SDL_ShowWindow(window);
    if (game.fullScreen) return;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Without a window manager there is no frame and SDL reports none.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
    SDL_SetWindowSize(window, outerPlace.width - left - right, outerPlace.height - top - bottom);
    SDL_SetWindowPosition(window, outerPlace.x + left, outerPlace.y + top);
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

int ReportStartFailure(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "quibo: %s\n", text);
    // SDL's box opens a display connection of its own, so it serves before
    // SDL's video is up or after it failed; without a display it shows nothing.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quibo error", text, sdlShell.window);
    return 1;
}

void ReportModelOpenFailure() {
    if (!vrmlOpenFailure.path[0]) return;
    char folder[1024];
    if (!getcwd(folder, sizeof folder)) std::snprintf(folder, sizeof folder, "%s", "the working directory");
    ReportStartFailure("cannot open the model file %s in %s: %s", vrmlOpenFailure.path, folder,
                       vrmlOpenFailure.reason);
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

void PlatformStopTimer() {
    StopGameTimer();
}

void PlatformQuit(int exitCode) {
    sdlShell.quitRequested = 1;
    sdlShell.exitCode = exitCode;
}
