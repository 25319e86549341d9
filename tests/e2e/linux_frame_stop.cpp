// Preloaded into the real Linux program by the picture tests: after the frame
// of each timer event QUIBO_STOP_AT_FRAME names (numbers split by blanks, in
// order) has been presented and has reached the X server, the program stops
// itself (SIGSTOP), so that the window holds that frame until the test has
// taken its picture (or resized the window) and lets it go on.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>

namespace {

// The next frame to stop at after `after`, 0 for none.
long NextStop(long after) {
    const char* list = std::getenv("QUIBO_STOP_AT_FRAME");
    while (list && *list) {
        char* end = nullptr;
        const long frame = std::strtol(list, &end, 10);
        if (end == list) return 0;
        if (frame > after) return frame;
        list = end;
    }
    return 0;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static long frames = 0;
    static long stopAt = NextStop(0);
    swap(window);
    if (++frames != stopAt) return;
    stopAt = NextStop(frames);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) XSync(info.info.x11.display, False);
    raise(SIGSTOP);
}
