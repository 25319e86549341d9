// What the Windows program gets from a key, made from an SDL key event: the
// virtual key of a held key and the character the US layout's translation types.
#include "shell/sdl/sdl_shell.h"

namespace {

// The keypad's arrow keys, by place: with NumLock off they are the arrows.
int KeypadArrowOf(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_4: return 37;
        case SDL_SCANCODE_KP_8: return 38;
        case SDL_SCANCODE_KP_6: return 39;
        case SDL_SCANCODE_KP_2: return 40;
        default: return 0;
    }
}

// Taken by keycode, so Z and X follow the keyboard layout.
int HeldKeyOf(SDL_Keycode key) {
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

// The US layout's characters of the keys that type one the game knows, by
// shift state: none, Shift, Ctrl, Ctrl+Shift. 0 types nothing. Every other
// key types nothing the game reacts to.
struct KeyCharacters {
    int plain, shift, ctrl, ctrlShift;
};

KeyCharacters CharactersOf(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_KP_PLUS: return {'+', '+', 0, 0};
        case SDL_SCANCODE_KP_MINUS: return {'-', '-', 0, 0};
        default: break;
    }
    switch (key.sym) {
        case SDLK_ESCAPE: return {27, 27, 27, 0};
        case SDLK_SPACE: return {' ', ' ', ' ', 0};
        case SDLK_LEFTBRACKET: return {'[', '{', 27, 0};
        case SDLK_MINUS: return {'-', '_', 0, 31};
        case SDLK_EQUALS: return {'=', '+', 0, 0};
        default: return {0, 0, 0, 0};
    }
}

}  // namespace

WindowsKey TranslateKey(const SDL_Keysym& key, int pressed) {
    const int ctrl = (key.mod & KMOD_CTRL) != 0;
    const int shift = (key.mod & KMOD_SHIFT) != 0;
    const int alt = (key.mod & KMOD_ALT) != 0;
    const int numLock = (key.mod & KMOD_NUM) != 0;

    WindowsKey result{};
    result.virtualKey = HeldKeyOf(key.sym);
    if (const int arrow = KeypadArrowOf(key.scancode)) {
        // Shift turns NumLock off for the keypad while held. A release always
        // lets go of the arrow, so no arrow stays held whatever changed meanwhile.
        if (!pressed || !numLock || shift) result.virtualKey = arrow;
    }
    // Releases count with Alt held too, so no key stays held.
    if (!pressed) return result;

    // Alt without Ctrl makes a system key: no held key, no command character.
    if (alt && !ctrl) return WindowsKey{};
    // Ctrl+Alt (and AltGr, which is Ctrl+Alt) has no characters in the US layout.
    if (alt || (key.mod & KMOD_MODE) != 0) return result;

    const KeyCharacters characters = CharactersOf(key);
    if (ctrl) {
        result.character = shift ? characters.ctrlShift : characters.ctrl;
    } else {
        result.character = shift ? characters.shift : characters.plain;
    }
    return result;
}
