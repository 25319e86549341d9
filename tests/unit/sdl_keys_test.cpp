#include <SDL.h>
#include <gtest/gtest.h>

#include "shell/sdl/key_map.h"

namespace {

TEST(SdlKeys, HeldKeysGiveTheirVirtualKeys) {
    EXPECT_EQ(VirtualKeyOf(SDLK_LEFT), 37);
    EXPECT_EQ(VirtualKeyOf(SDLK_UP), 38);
    EXPECT_EQ(VirtualKeyOf(SDLK_RIGHT), 39);
    EXPECT_EQ(VirtualKeyOf(SDLK_DOWN), 40);
    EXPECT_EQ(VirtualKeyOf(SDLK_LCTRL), 17);
    EXPECT_EQ(VirtualKeyOf(SDLK_RCTRL), 17);
    EXPECT_EQ(VirtualKeyOf(SDLK_z), 90);
    EXPECT_EQ(VirtualKeyOf(SDLK_x), 88);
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
    EXPECT_EQ(IsSystemKey(KMOD_NONE), 0);
    EXPECT_EQ(IsSystemKey(KMOD_LSHIFT), 0);
    EXPECT_EQ(IsSystemKey(KMOD_LCTRL), 0);
    EXPECT_EQ(IsSystemKey(KMOD_LALT), 1);
    EXPECT_EQ(IsSystemKey(KMOD_RALT), 1);
    EXPECT_EQ(IsSystemKey(KMOD_LALT | KMOD_LSHIFT | KMOD_NUM), 1);
    EXPECT_EQ(IsSystemKey(KMOD_LALT | KMOD_RCTRL), 0);
    // AltGr is its own modifier, not Alt.
    EXPECT_EQ(IsSystemKey(KMOD_MODE), 0);
}

}  // namespace
