// Preloaded into the real Linux program by the picture test: after the frame
// of timer event QUIBO_STOP_AT_FRAME has been presented and has reached the
// X server, the program stops itself (SIGSTOP), so that the window holds that
// frame until the test has taken its picture and lets it go on.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static const long stopAt = std::getenv("QUIBO_STOP_AT_FRAME") ? std::atol(std::getenv("QUIBO_STOP_AT_FRAME")) : 0;
    static long frames = 0;
    swap(window);
    if (++frames != stopAt) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) XSync(info.info.x11.display, False);
    raise(SIGSTOP);
}
