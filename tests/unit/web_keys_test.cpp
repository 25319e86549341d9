#include <gtest/gtest.h>

#include "shell/web/web_shell.h"

namespace {

// A DOM key event (keyCode, pressed, Ctrl, Shift, Alt) and what the Windows
// program gets for the same key with the US layout: the held virtual key and
// the typed character (0 for none).
struct KeyCase {
    WebKeyEvent event;
    int virtualKey;
    int character;
};

const KeyCase keyCases[] = {
    // The held keys, with or without Shift; Ctrl keeps them.
    {{37, 1, 0, 0, 0}, 37, 0},
    {{38, 1, 0, 0, 0}, 38, 0},
    {{39, 1, 0, 0, 0}, 39, 0},
    {{40, 1, 0, 0, 0}, 40, 0},
    {{17, 1, 1, 0, 0}, 17, 0},
    {{90, 1, 0, 0, 0}, 90, 0},
    {{88, 1, 0, 0, 0}, 88, 0},
    {{37, 1, 0, 1, 0}, 37, 0},
    {{39, 1, 1, 0, 0}, 39, 0},
    {{39, 0, 1, 0, 0}, 39, 0},
    // Keys the game does not know.
    {{65, 1, 0, 0, 0}, 0, 0},
    {{16, 1, 0, 1, 0}, 0, 0},
    {{13, 1, 0, 0, 0}, 0, 0},
    {{121, 1, 0, 0, 0}, 0, 0},
    // The characters, by shift state: "=" and "+" share a key, as "-" and "_" do.
    {{187, 1, 0, 0, 0}, 0, '='},
    {{187, 1, 0, 1, 0}, 0, '+'},
    {{189, 1, 0, 0, 0}, 0, '-'},
    {{189, 1, 0, 1, 0}, 0, '_'},
    {{61, 1, 0, 1, 0}, 0, '+'},
    {{173, 1, 0, 0, 0}, 0, '-'},
    {{107, 1, 0, 0, 0}, 0, '+'},
    {{109, 1, 0, 1, 0}, 0, '-'},
    {{32, 1, 0, 0, 0}, 0, ' '},
    {{27, 1, 0, 0, 0}, 0, 27},
    {{219, 1, 0, 0, 0}, 0, '['},
    // With Ctrl: control characters, and nothing for "=" or "+".
    {{219, 1, 1, 0, 0}, 0, 27},
    {{189, 1, 1, 1, 0}, 0, 31},
    {{187, 1, 1, 1, 0}, 0, 0},
    {{32, 1, 1, 0, 0}, 0, ' '},
    {{27, 1, 1, 1, 0}, 0, 0},
    // Releases type nothing.
    {{32, 0, 0, 0, 0}, 0, 0},
    {{27, 0, 0, 0, 0}, 0, 0},
    // Alt without Ctrl is a system key: nothing held, nothing typed; its release counts.
    {{37, 1, 0, 0, 1}, 0, 0},
    {{32, 1, 0, 0, 1}, 0, 0},
    {{37, 0, 0, 0, 1}, 37, 0},
    // Ctrl+Alt (AltGr) holds keys and types nothing.
    {{37, 1, 1, 0, 1}, 37, 0},
    {{189, 1, 1, 0, 1}, 0, 0},
};

TEST(WebKeys, GiveWhatTheWindowsProgramGets) {
    for (const KeyCase& c : keyCases) {
        const KeyRecord key = TranslateWebKey(c.event);
        EXPECT_EQ(key.virtualKey, c.virtualKey) << "keyCode " << c.event.keyCode << " pressed " << c.event.pressed;
        EXPECT_EQ(key.character, c.character) << "keyCode " << c.event.keyCode << " ctrl " << c.event.ctrl
                                              << " shift " << c.event.shift << " alt " << c.event.alt;
    }
}

}  // namespace
