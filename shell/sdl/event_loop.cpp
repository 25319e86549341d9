#include "shell/sdl/event_loop.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "shell/events.h"
#include "shell/sdl/game_timer.h"
#include "shell/sdl/key_map.h"
#include "shell/sdl/results_box.h"
#include "shell/sdl/sdl_shell.h"

namespace {

// How long the results box's loop waits for a game event before serving the box.
constexpr Uint32 kResultsPollMs = 10;

// The keypad's plus and minus normally arrive as text too; only when their
// text is missing does the key itself give the command, so it never runs twice.
int TextFollows(int character) {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) != 1) return 0;
    return next.text.text[0] == character;
}

void HandleTimer() {
    GameTimerHandled();
    TimerTick();
}

// Set by a system key press; the text that press types is no command.
int systemKeyPressed = 0;

void HandleKeyDown(const SDL_KeyboardEvent& key) {
    systemKeyPressed = IsSystemKey(key.keysym.mod);
    if (systemKeyPressed) return;
    // Esc is a character command, as the Windows message loop turns it into one.
    if (key.keysym.sym == SDLK_ESCAPE) {
        CharTyped(27);
        return;
    }
    if (const int virtualKey = VirtualKeyOf(key.keysym.sym)) {
        KeyDown(virtualKey);
        return;
    }
    const int character = KeypadCharacterOf(key.keysym.sym);
    if (character && !TextFollows(character)) CharTyped(character);
}

void HandleText(const SDL_TextInputEvent& text) {
    if (systemKeyPressed) return;
    for (const char* c = text.text; *c; ++c) {
        const unsigned char code = static_cast<unsigned char>(*c);
        if (code < 128) CharTyped(code);
    }
}

void HandleEvent(const SDL_Event& event) {
    if (IsGameTimerEvent(event)) {
        HandleTimer();
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            HandleKeyDown(event.key);
            break;
        case SDL_KEYUP:
            // Releases count with Alt held too, so no key stays held.
            if (const int virtualKey = VirtualKeyOf(event.key.keysym.sym)) KeyUp(virtualKey);
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text);
            break;
        // The close box comes as SDL_QUIT (after a window event that would
        // otherwise close the game a second time), as does a termination signal.
        case SDL_QUIT:
            CloseGame();
            break;
        default:
            break;
    }
}

unsigned long GameXWindow() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdlShell.window || !SDL_GetWindowWMInfo(sdlShell.window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return info.info.x11.window;
}

}  // namespace

int RunEventLoop() {
    SDL_Event event;
    while (!sdlShell.quitRequested && SDL_WaitEvent(&event)) HandleEvent(event);
    return sdlShell.exitCode;
}

void RunResultsBox(const char* text, const char* caption) {
    ResultsBox box;
    OpenResultsBox(&box, text, caption, GameXWindow());
    while (ResultsBoxOpen(&box)) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, kResultsPollMs)) continue;
        // The game window takes no commands while the box is up; releases
        // still count, so no key stays held after the box.
        if (IsGameTimerEvent(event)) {
            HandleTimer();
        } else if (event.type == SDL_KEYUP) {
            if (const int virtualKey = VirtualKeyOf(event.key.keysym.sym)) KeyUp(virtualKey);
        } else if (event.type == SDL_QUIT) {
            // A close request is not lost under the box: the game ends, and
            // the quit takes the box with it, as a modal box ends on the quit message.
            CloseGame();
            break;
        }
    }
    CloseResultsBox(&box);
}
