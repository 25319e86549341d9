// The Linux program's key table: an SDL key event as the shared input module
// takes it, the held key by keycode (so Z and X follow the keyboard layout)
// and the keypad by place.
#include "shell/sdl/sdl_events.h"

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

// The keypad's plus and minus by place, whatever NumLock says.
TypingKey TypingKeyOf(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_KP_PLUS: return TypingKey::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS: return TypingKey::KeypadMinus;
        default: break;
    }
    switch (key.sym) {
        case SDLK_ESCAPE: return TypingKey::Escape;
        case SDLK_SPACE: return TypingKey::Space;
        case SDLK_LEFTBRACKET: return TypingKey::LeftBracket;
        case SDLK_MINUS: return TypingKey::Minus;
        case SDLK_EQUALS: return TypingKey::Equals;
        default: return TypingKey::Other;
    }
}

}  // namespace

KeyRecord TranslateSdlKey(const SDL_Keysym& key, int pressed) {
    KeyEvent event{HeldKeyOf(key.sym), TypingKeyOf(key), pressed, (key.mod & KMOD_CTRL) != 0,
                   (key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_ALT) != 0, (key.mod & KMOD_MODE) != 0};
    if (const int arrow = KeypadArrowOf(key.scancode)) {
        // Shift turns NumLock off for the keypad while held. A release always
        // lets go of the arrow, so no arrow stays held whatever changed meanwhile.
        if (!pressed || (key.mod & KMOD_NUM) == 0 || event.shift) event.heldKey = arrow;
    }
    return TranslateKey(event);
}
