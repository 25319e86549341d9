#include <SDL.h>
#include <gtest/gtest.h>

#include "shell/sdl/sdl_shell.h"

namespace {

TEST(SdlKeys, HeldKeysGiveTheirVirtualKeys) {
    const struct {
        SDL_Keycode key;
        int virtualKey;
    } cases[] = {{SDLK_LEFT, 37}, {SDLK_UP, 38},    {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},
                 {SDLK_LCTRL, 17}, {SDLK_RCTRL, 17}, {SDLK_z, 90},     {SDLK_x, 88}};
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.key), c.virtualKey) << c.key;
}

TEST(SdlKeys, OtherKeysGiveNone) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_SPACE, SDLK_a, SDLK_y, SDLK_LALT, SDLK_LSHIFT, SDLK_F10,
                            SDLK_PLUS, SDLK_KP_PLUS}) {
        EXPECT_EQ(VirtualKeyOf(key), 0) << key;
    }
    EXPECT_EQ(KeypadCharacterOf(SDLK_KP_PLUS), '+');
    EXPECT_EQ(KeypadCharacterOf(SDLK_KP_MINUS), '-');
    EXPECT_EQ(KeypadCharacterOf(SDLK_MINUS), 0);
}

TEST(SdlKeys, AltWithoutCtrlMakesASystemKey) {
    const struct {
        Uint16 mod;
        int system;
    } cases[] = {
        {KMOD_NONE, 0}, {KMOD_LSHIFT, 0}, {KMOD_LCTRL, 0}, {KMOD_LALT, 1}, {KMOD_RALT, 1},
        {KMOD_LALT | KMOD_LSHIFT | KMOD_NUM, 1}, {KMOD_LALT | KMOD_RCTRL, 0},
        {KMOD_MODE, 0},  // AltGr is its own modifier, not Alt.
    };
    for (const auto& c : cases) EXPECT_EQ(IsSystemKey(c.mod), c.system) << c.mod;
}

}  // namespace
