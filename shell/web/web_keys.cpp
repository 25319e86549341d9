// What a DOM key event gives the game: the held key and the typed character
// the Windows program gets from the same key.
#include "shell/web/web_shell.h"

namespace {

int HeldKeyOf(int keyCode) {
    switch (keyCode) {
        case 37: case 38: case 39: case 40:  // the arrows (and the keypad's, NumLock off)
        case 17:                             // Ctrl
        case 90: case 88:                    // Z, X
            return keyCode;
        default:
            return 0;
    }
}

// Characters by shift state: none, Shift, Ctrl, Ctrl+Shift; 0 types nothing.
struct KeyCharacters {
    int plain, shift, ctrl, ctrlShift;
};

KeyCharacters CharactersOf(int keyCode) {
    switch (keyCode) {
        case 27: return {27, 27, 27, 0};
        case 32: return {' ', ' ', ' ', 0};
        case 219: return {'[', '{', 27, 0};
        case 189: case 173: return {'-', '_', 0, 31};  // 173 is Firefox's code of the key
        case 187: case 61: return {'=', '+', 0, 0};
        case 107: return {'+', '+', 0, 0};           // the keypad's
        case 109: return {'-', '-', 0, 0};
        default: return {0, 0, 0, 0};
    }
}

}  // namespace

WebKey TranslateWebKey(const WebKeyEvent& event) {
    WebKey result{HeldKeyOf(event.keyCode), 0};
    // Releases count with Alt held too, so no key stays held.
    if (!event.pressed) return result;
    // Alt without Ctrl makes a system key: no held key, no character.
    if (event.alt && !event.ctrl) return WebKey{0, 0};
    // Ctrl+Alt (AltGr) types nothing in the US layout.
    if (event.alt) return result;
    const KeyCharacters characters = CharactersOf(event.keyCode);
    if (event.ctrl) {
        result.character = event.shift ? characters.ctrlShift : characters.ctrl;
    } else {
        result.character = event.shift ? characters.shift : characters.plain;
    }
    return result;
}
