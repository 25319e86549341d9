// What the Windows program gets from a key, made from an SDL key event: the
// virtual key of a held key and the character the US layout's translation types.
#include "shell/keys.h"
#include "shell/sdl/sdl_shell.h"

namespace {

// The keypad's arrow keys, by place: with NumLock off they are the arrows.
int KeypadArrowOf(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_4: return VK_LEFT;
        case SDL_SCANCODE_KP_8: return VK_UP;
        case SDL_SCANCODE_KP_6: return VK_RIGHT;
        case SDL_SCANCODE_KP_2: return VK_DOWN;
        default: return 0;
    }
}

// Taken by keycode, so Z and X follow the keyboard layout.
int HeldKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_z: return VK_Z;
        case SDLK_x: return VK_X;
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
        case SDL_SCANCODE_KP_PLUS: return {kCharPlus, kCharPlus, 0, 0};
        case SDL_SCANCODE_KP_MINUS: return {kCharMinus, kCharMinus, 0, 0};
        default: break;
    }
    switch (key.sym) {
        case SDLK_ESCAPE: return {kCharEscape, kCharEscape, kCharEscape, 0};
        case SDLK_SPACE: return {kCharSpace, kCharSpace, kCharSpace, 0};
        case SDLK_LEFTBRACKET: return {'[', '{', kCharEscape, 0};
        case SDLK_MINUS: return {kCharMinus, kCharUnderscore, 0, 31};
        case SDLK_EQUALS: return {kCharEquals, kCharPlus, 0, 0};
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
