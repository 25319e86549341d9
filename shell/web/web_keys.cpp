// The page's key table: a DOM key event as the shared input module takes it.
// The DOM's keyCode is the Windows virtual-key number.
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

TypingKey TypingKeyOf(int keyCode) {
    switch (keyCode) {
        case VK_ESCAPE: return TypingKey::Escape;
        case VK_SPACE: return TypingKey::Space;
        case 219: return TypingKey::LeftBracket;
        case 189: case 173: return TypingKey::Minus;  // 173 is Firefox's code of the key
        case 187: case 61: return TypingKey::Equals;
        case 107: return TypingKey::KeypadPlus;
        case 109: return TypingKey::KeypadMinus;
        default: return TypingKey::Other;
    }
}

}  // namespace

KeyRecord TranslateWebKey(const WebKeyEvent& event) {
    return TranslateKey(KeyEvent{HeldKeyOf(event.keyCode), TypingKeyOf(event.keyCode), event.pressed, event.ctrl,
                                 event.shift, event.alt, 0});
}
