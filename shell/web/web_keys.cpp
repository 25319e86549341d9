// What a DOM key event gives the game: the held key and the typed character
// the Windows program gets from the same key.
#include "shell/keys.h"
#include "shell/web/web_shell.h"

namespace {

int HeldKeyOf(int keyCode) {
    switch (keyCode) {
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:  // the keypad's too, NumLock off
        case VK_CONTROL:
        case VK_Z: case VK_X:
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
        case VK_ESCAPE: return {kCharEscape, kCharEscape, kCharEscape, 0};
        case VK_SPACE: return {kCharSpace, kCharSpace, kCharSpace, 0};
        case 219: return {'[', '{', kCharEscape, 0};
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
