// The characters by shift state, the Alt rules and the delivery of every key.
#include "shell/input.h"

#include "shell/events.h"

namespace {

// The US layout's characters of a typing key, by shift state: none, Shift,
// Ctrl, Ctrl+Shift. 0 types nothing.
struct KeyCharacters {
    int plain, shift, ctrl, ctrlShift;
};

KeyCharacters CharactersOf(TypingKey key) {
    switch (key) {
        case TypingKey::Escape: return {kCharEscape, kCharEscape, kCharEscape, 0};
        case TypingKey::Space: return {kCharSpace, kCharSpace, kCharSpace, 0};
        case TypingKey::LeftBracket: return {'[', '{', kCharEscape, 0};
        case TypingKey::Minus: return {kCharMinus, kCharUnderscore, 0, 31};
        case TypingKey::Equals: return {kCharEquals, kCharPlus, 0, 0};
        case TypingKey::KeypadPlus: return {kCharPlus, kCharPlus, 0, 0};
        case TypingKey::KeypadMinus: return {kCharMinus, kCharMinus, 0, 0};
        case TypingKey::Other: break;
    }
    return {0, 0, 0, 0};
}

}  // namespace

KeyRecord TranslateKey(const KeyEvent& event) {
    KeyRecord record{event.heldKey, event.pressed, 0};
    // Releases count with Alt held too, so no key stays held.
    if (!event.pressed) return record;
    // Alt without Ctrl makes a system key: no held key, no character.
    if (event.alt && !event.ctrl) return KeyRecord{0, 1, 0};
    // Ctrl+Alt (and AltGr) has no characters in the US layout.
    if (event.alt || event.altGr) return record;
    const KeyCharacters characters = CharactersOf(event.typingKey);
    if (event.ctrl) {
        record.character = event.shift ? characters.ctrlShift : characters.ctrl;
    } else {
        record.character = event.shift ? characters.shift : characters.plain;
    }
    return record;
}

int DeliverKey(const KeyRecord& key) {
    if (key.pressed) {
        ControlDown(key.virtualKey);
    } else {
        ControlUp(key.virtualKey);
    }
    if (key.character) CharTyped(key.character);
    return IsGameKey(key.virtualKey) || key.character != 0;
}

void ControlDown(int virtualKey) {
    if (IsGameKey(virtualKey)) KeyDown(virtualKey);
}

void ControlUp(int virtualKey) {
    if (IsGameKey(virtualKey)) KeyUp(virtualKey);
}
