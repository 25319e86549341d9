// Which SDL keys stand for which of the game's virtual keys and characters.
#include "shell/sdl/sdl_shell.h"

int VirtualKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_z: return 90;
        case SDLK_x: return 88;
        default: return 0;
    }
}

int KeypadCharacterOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_PLUS: return '+';
        case SDLK_KP_MINUS: return '-';
        default: return 0;
    }
}

int IsSystemKey(Uint16 modifiers) {
    return (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_CTRL) == 0;
}
