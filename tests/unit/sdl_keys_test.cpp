#include <SDL.h>
#include <gtest/gtest.h>

#include "shell/sdl/sdl_events.h"

namespace {

constexpr int kPress = 1;
constexpr int kRelease = 0;

// What the Windows program gets with the US layout, key for key: the held
// virtual key and the WM_CHAR character of TranslateMessage (0 for none).
struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    int pressed;
    int virtualKey;
    int character;
};

const KeyCase keyCases[] = {
    // The held keys, with or without Shift; Ctrl keeps them.
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, kPress, 37, 0},
    {SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, kPress, 38, 0},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, kPress, 39, 0},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, kPress, 40, 0},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, kPress, 17, 0},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, kPress, 17, 0},
    {SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, kPress, 90, 0},
    {SDLK_x, SDL_SCANCODE_X, KMOD_NONE, kPress, 88, 0},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LSHIFT, kPress, 37, 0},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LCTRL, kPress, 39, 0},
    {SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, kPress, 90, 0},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, kRelease, 37, 0},
    // Keys the game does not know.
    {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, kPress, 0, 0},
    {SDLK_y, SDL_SCANCODE_Y, KMOD_NONE, kPress, 0, 0},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, kPress, 0, 0},
    {SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, kPress, 0, 0},
    {SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, kPress, 0, 0},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, kPress, 0, 0},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, kPress, 0, 0},
    // Alt without Ctrl: a system key, no held key and no character; its release counts.
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LALT, kPress, 0, 0},
    {SDLK_x, SDL_SCANCODE_X, KMOD_RALT, kPress, 0, 0},
    {SDLK_UP, SDL_SCANCODE_UP, KMOD_LALT | KMOD_LSHIFT | KMOD_NUM, kPress, 0, 0},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LALT, kRelease, 37, 0},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LALT, kPress, 0, 0},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LALT, kPress, 0, 0},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_RALT, kPress, 0, 0},
    // Ctrl+Alt (AltGr is the same) holds keys and types nothing.
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LALT | KMOD_RCTRL, kPress, 37, 0},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LALT | KMOD_LCTRL, kPress, 17, 0},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LCTRL | KMOD_LALT, kPress, 0, 0},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT, kPress, 0, 0},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LCTRL | KMOD_LALT, kPress, 0, 0},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LCTRL | KMOD_LALT, kPress, 0, 0},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_MODE, kPress, 0, 0},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_MODE, kPress, 37, 0},
    // Keypad arrows: with NumLock off, or on with Shift held; released always.
    {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, kPress, 37, 0},
    {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, kPress, 38, 0},
    {SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NONE, kPress, 39, 0},
    {SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_LCTRL, kPress, 40, 0},
    {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, kPress, 0, 0},
    {SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NUM | KMOD_LSHIFT, kPress, 39, 0},
    {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, kRelease, 37, 0},
    {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_LALT, kPress, 0, 0},
    // Esc: 27 alone, with Shift or with Ctrl; Ctrl+Shift types nothing.
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, kPress, 0, 27},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_RSHIFT, kPress, 0, 27},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LCTRL, kPress, 0, 27},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LCTRL | KMOD_LSHIFT, kPress, 0, 0},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, kRelease, 0, 0},
    // Space: 32 alone, with Shift or with Ctrl (side-stepping players start a new game).
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, kPress, 0, 32},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LSHIFT, kPress, 0, 32},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LCTRL, kPress, 0, 32},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_RCTRL | KMOD_NUM | KMOD_CAPS, kPress, 0, 32},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LCTRL | KMOD_LSHIFT, kPress, 0, 0},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, kRelease, 0, 0},
    // "[": Ctrl makes it Esc.
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, kPress, 0, '['},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LSHIFT, kPress, 0, '{'},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, kPress, 0, 27},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL | KMOD_LSHIFT, kPress, 0, 0},
    // "-" and "_"; Ctrl types nothing, Ctrl+Shift a control character the game ignores.
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_NONE, kPress, 0, '-'},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LSHIFT, kPress, 0, '_'},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_CAPS, kPress, 0, '-'},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LCTRL, kPress, 0, 0},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_RCTRL | KMOD_RSHIFT, kPress, 0, 31},
    // "=" and "+"; Ctrl types nothing.
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_NONE, kPress, 0, '='},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_RSHIFT, kPress, 0, '+'},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LCTRL, kPress, 0, 0},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LCTRL | KMOD_LSHIFT, kPress, 0, 0},
    // Keypad plus and minus, with or without NumLock and Shift; Ctrl types nothing.
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, kPress, 0, '+'},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM | KMOD_LSHIFT, kPress, 0, '+'},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_LCTRL, kPress, 0, 0},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NUM, kPress, 0, '-'},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_LSHIFT, kPress, 0, '-'},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_RCTRL, kPress, 0, 0},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_LALT, kPress, 0, 0},
    // Keys a US keyboard does not have type nothing.
    {SDLK_PLUS, SDL_SCANCODE_UNKNOWN, KMOD_NONE, kPress, 0, 0},
};

TEST(SdlKeys, TranslationGivesWhatTheWindowsProgramGets) {
    for (const KeyCase& c : keyCases) {
        SDL_Keysym key{};
        key.sym = c.sym;
        key.scancode = c.scancode;
        key.mod = c.mod;
        const KeyRecord result = TranslateSdlKey(key, c.pressed);
        EXPECT_EQ(result.virtualKey, c.virtualKey)
            << SDL_GetScancodeName(c.scancode) << " mod " << c.mod << (c.pressed ? " press" : " release");
        EXPECT_EQ(result.character, c.character)
            << SDL_GetScancodeName(c.scancode) << " mod " << c.mod << (c.pressed ? " press" : " release");
    }
}

}  // namespace
