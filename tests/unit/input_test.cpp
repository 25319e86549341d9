// The shared input module's own rules, whatever table a shell has: the
// characters of each typing key by shift state and the Alt rules.
#include <gtest/gtest.h>

#include "shell/input.h"

namespace {

constexpr int kPress = 1;
constexpr int kRelease = 0;

struct Case {
    KeyEvent event;  // held key, typing key, pressed, Ctrl, Shift, Alt, AltGr
    int virtualKey;
    int character;
};

const Case cases[] = {
    // Every typing key in the four shift states: none, Shift, Ctrl, Ctrl+Shift.
    {{0, TypingKey::Escape, kPress, 0, 0, 0, 0}, 0, 27},
    {{0, TypingKey::Escape, kPress, 0, 1, 0, 0}, 0, 27},
    {{0, TypingKey::Escape, kPress, 1, 0, 0, 0}, 0, 27},
    {{0, TypingKey::Escape, kPress, 1, 1, 0, 0}, 0, 0},
    {{0, TypingKey::Space, kPress, 0, 0, 0, 0}, 0, 32},
    {{0, TypingKey::Space, kPress, 0, 1, 0, 0}, 0, 32},
    {{0, TypingKey::Space, kPress, 1, 0, 0, 0}, 0, 32},
    {{0, TypingKey::Space, kPress, 1, 1, 0, 0}, 0, 0},
    {{0, TypingKey::LeftBracket, kPress, 0, 0, 0, 0}, 0, '['},
    {{0, TypingKey::LeftBracket, kPress, 0, 1, 0, 0}, 0, '{'},
    {{0, TypingKey::LeftBracket, kPress, 1, 0, 0, 0}, 0, 27},
    {{0, TypingKey::LeftBracket, kPress, 1, 1, 0, 0}, 0, 0},
    {{0, TypingKey::Minus, kPress, 0, 0, 0, 0}, 0, '-'},
    {{0, TypingKey::Minus, kPress, 0, 1, 0, 0}, 0, '_'},
    {{0, TypingKey::Minus, kPress, 1, 0, 0, 0}, 0, 0},
    {{0, TypingKey::Minus, kPress, 1, 1, 0, 0}, 0, 31},
    {{0, TypingKey::Equals, kPress, 0, 0, 0, 0}, 0, '='},
    {{0, TypingKey::Equals, kPress, 0, 1, 0, 0}, 0, '+'},
    {{0, TypingKey::Equals, kPress, 1, 0, 0, 0}, 0, 0},
    {{0, TypingKey::Equals, kPress, 1, 1, 0, 0}, 0, 0},
    {{0, TypingKey::KeypadPlus, kPress, 0, 0, 0, 0}, 0, '+'},
    {{0, TypingKey::KeypadPlus, kPress, 0, 1, 0, 0}, 0, '+'},
    {{0, TypingKey::KeypadPlus, kPress, 1, 0, 0, 0}, 0, 0},
    {{0, TypingKey::KeypadMinus, kPress, 0, 0, 0, 0}, 0, '-'},
    {{0, TypingKey::KeypadMinus, kPress, 0, 1, 0, 0}, 0, '-'},
    {{0, TypingKey::KeypadMinus, kPress, 1, 1, 0, 0}, 0, 0},
    {{0, TypingKey::Other, kPress, 0, 0, 0, 0}, 0, 0},
    {{0, TypingKey::Other, kPress, 1, 1, 0, 0}, 0, 0},
    // Held keys are held whatever the shift state; releases type nothing.
    {{37, TypingKey::Other, kPress, 0, 0, 0, 0}, 37, 0},
    {{17, TypingKey::Other, kPress, 1, 0, 0, 0}, 17, 0},
    {{90, TypingKey::Other, kPress, 0, 1, 0, 0}, 90, 0},
    {{39, TypingKey::Other, kRelease, 1, 1, 0, 0}, 39, 0},
    {{0, TypingKey::Space, kRelease, 0, 0, 0, 0}, 0, 0},
    // Alt without Ctrl: a system key, nothing held, nothing typed; its release counts.
    {{37, TypingKey::Other, kPress, 0, 0, 1, 0}, 0, 0},
    {{0, TypingKey::Escape, kPress, 0, 1, 1, 0}, 0, 0},
    {{37, TypingKey::Other, kRelease, 0, 0, 1, 0}, 37, 0},
    // Ctrl+Alt and AltGr hold keys and type nothing.
    {{37, TypingKey::Other, kPress, 1, 0, 1, 0}, 37, 0},
    {{0, TypingKey::Minus, kPress, 1, 0, 1, 0}, 0, 0},
    {{0, TypingKey::Space, kPress, 1, 0, 1, 0}, 0, 0},
    {{88, TypingKey::Other, kPress, 0, 0, 0, 1}, 88, 0},
    {{0, TypingKey::Minus, kPress, 0, 0, 0, 1}, 0, 0},
    {{0, TypingKey::Escape, kPress, 0, 1, 0, 1}, 0, 0},
};

TEST(Input, KeysGiveWhatTheWindowsProgramGets) {
    for (const Case& c : cases) {
        const KeyEvent& e = c.event;
        const KeyRecord record = TranslateKey(e);
        const std::string what = "held " + std::to_string(e.heldKey) + " typing " +
                                 std::to_string(static_cast<int>(e.typingKey)) + (e.pressed ? " press" : " release") +
                                 " ctrl " + std::to_string(e.ctrl) + " shift " + std::to_string(e.shift) + " alt " +
                                 std::to_string(e.alt) + " altgr " + std::to_string(e.altGr);
        EXPECT_EQ(record.virtualKey, c.virtualKey) << what;
        EXPECT_EQ(record.pressed, e.pressed) << what;
        EXPECT_EQ(record.character, c.character) << what;
    }
}

}  // namespace
