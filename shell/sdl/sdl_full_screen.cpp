// Full screen both ways: the player's keys and pad button, and the window
// manager's own requests, followed so that SDL, the window manager and the
// game agree on what the window is.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "game/game.h"
#include "shell/sdl/sdl_window.h"

namespace {

struct FullScreenState {
    SDL_Window* window = nullptr;
    Display* display = nullptr;
    Window xWindow = 0;
    Atom wmState = None;
    Atom wmFullScreen = None;
    int wmSaysFull = 0;      // the window manager's state as last read
    int windowedKnown = 0;   // the window's place before it went full screen
    SDL_Rect windowed{0, 0, 0, 0};
};

FullScreenState state;

int SdlFull() {
    return state.window && (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN.
int WindowManagerSaysFull() {
    if (!state.display) return SdlFull();
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(state.display, state.xWindow, state.wmState, 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &data) != Success) {
        return 0;
    }
    int full = 0;
    if (data && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) full |= atoms[i] == state.wmFullScreen;
    }
    if (data) XFree(data);
    return full;
}

// The window's place while it is windowed; one that covers the display is
// the window manager's full screen on its way.
void NotePlace() {
    if (SdlFull() || WindowManagerSaysFull()) return;
    SDL_Rect place;
    SDL_GetWindowPosition(state.window, &place.x, &place.y);
    SDL_GetWindowSize(state.window, &place.w, &place.h);
    SDL_Rect display{0, 0, 0, 0};
    const int index = SDL_GetWindowDisplayIndex(state.window);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0 && place.w >= display.w && place.h >= display.h) {
        return;
    }
    state.windowed = place;
    state.windowedKnown = 1;
}

void EnterFullScreen() {
    NotePlace();
    SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Back at the place it had; a game that started full screen gets the place a
// windowed game of its size opens at.
void LeaveFullScreen() {
    SDL_SetWindowFullscreen(state.window, 0);
    SDL_SetWindowBordered(state.window, SDL_TRUE);
    SDL_SetWindowResizable(state.window, SDL_TRUE);
    if (state.windowedKnown) {
        SDL_SetWindowSize(state.window, state.windowed.w, state.windowed.h);
        SDL_SetWindowPosition(state.window, state.windowed.x, state.windowed.y);
    } else {
        FitWindowToFrame(state.window);
    }
}

}  // namespace

void FollowFullScreen(SDL_Window* window) {
    state = FullScreenState{};
    state.window = window;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        state.display = info.info.x11.display;
        state.xWindow = info.info.x11.window;
        state.wmState = XInternAtom(state.display, "_NET_WM_STATE", False);
        state.wmFullScreen = XInternAtom(state.display, "_NET_WM_STATE_FULLSCREEN", False);
        // The window's property changes come as X events SDL passes on.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    state.wmSaysFull = WindowManagerSaysFull();
    NotePlace();
}

void NoteWindowPlace() {
    if (state.window) NotePlace();
}

void ToggleFullScreen() {
    if (!state.window) return;
    if (SdlFull()) {
        LeaveFullScreen();
    } else {
        EnterFullScreen();
    }
}

int HandleWindowManagerEvent(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT) return 0;
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!state.display || !message || message->subsystem != SDL_SYSWM_X11) return 1;
    const XEvent& x = message->msg.x11.event;
    if (x.type != PropertyNotify || x.xproperty.window != state.xWindow || x.xproperty.atom != state.wmState) {
        return 1;
    }
    // Only a change of the window manager's mind is followed: our own request
    // is on its way while the state still says what it was.
    const int full = WindowManagerSaysFull();
    if (full == state.wmSaysFull) return 1;
    state.wmSaysFull = full;
    if (full && !SdlFull()) {
        // The window manager has made it full screen already: its place
        // before is the one last noted.
        SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (!full && SdlFull()) {
        LeaveFullScreen();
    }
    return 1;
}

int IsFullScreenKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return 1;
    const int enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return enter && (key.mod & KMOD_ALT) && !(key.mod & KMOD_CTRL);
}

int ShownFullScreen() {
    return SdlFull();
}
