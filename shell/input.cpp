// The characters by shift state, the Alt rules and the delivery of every
// key; the touch buttons' and the gamepad's tables.
#include "shell/input.h"

#include <initializer_list>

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


const ControlKey touchKeys[kTouchControls] = {
    {VK_LEFT, 0}, {VK_RIGHT, 0}, {VK_UP, 0}, {VK_DOWN, 0}, {VK_Z, 0}, {VK_X, 0},
    {0, kCharSpace}, {0, kCharPlus}, {0, kCharMinus},
};

// A held key: its button, and the stick's axis and direction that hold it too
// (axis -1 for none).
struct PadHeld {
    int virtualKey;
    int button;
    int axis;
    int direction;
};

const PadHeld padHeld[] = {
    {VK_LEFT, kPadLeft, kPadStickX, -1},  {VK_RIGHT, kPadRight, kPadStickX, 1},
    {VK_UP, kPadUp, kPadStickY, -1},      {VK_DOWN, kPadDown, kPadStickY, 1},
    {VK_Z, kPadLeftShoulder, -1, 0},      {VK_X, kPadRightShoulder, -1, 0},
};

struct PadTyped {
    int character;
    int button;
};

const PadTyped padTyped[] = {
    {kCharSpace, kPadSouth},
    {kCharPlus, kPadRightTrigger},
    {kCharMinus, kPadLeftTrigger},
    {kCharEscape, kPadBack},
};

int Holds(const PadReading& pad, const PadHeld& held) {
    if (pad.buttons[held.button]) return 1;
    return held.axis >= 0 && pad.axes[held.axis] * held.direction > kPadDeadZone;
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

ControlKey TouchControlKey(int control) {
    if (control < 0 || control >= kTouchControls) return ControlKey{0, 0};
    return touchKeys[control];
}

int PadHoldsKey(const PadReading& pad, int virtualKey) {
    for (const PadHeld& held : padHeld) {
        if (held.virtualKey == virtualKey) return Holds(pad, held);
    }
    return 0;
}

int PadPressed(const PadReading& before, const PadReading& now, int button) {
    if (button < 0 || button >= kPadButtons) return 0;
    return now.buttons[button] && !before.buttons[button];
}

int PadEvents(const PadReading& before, const PadReading& now, PadEvent events[kMaxPadEvents]) {
    int count = 0;
    for (const PadHeld& held : padHeld) {
        if (Holds(before, held) && !Holds(now, held)) events[count++] = PadEvent{PadEventKind::KeyUp, held.virtualKey};
    }
    for (const PadHeld& held : padHeld) {
        if (!Holds(before, held) && Holds(now, held)) events[count++] = PadEvent{PadEventKind::KeyDown, held.virtualKey};
    }
    for (const PadTyped& typed : padTyped) {
        if (PadPressed(before, now, typed.button)) events[count++] = PadEvent{PadEventKind::Char, typed.character};
    }
    return count;
}

void DeliverTouch(int control, int pressed) {
    const ControlKey key = TouchControlKey(control);
    if (pressed) {
        ControlDown(key.virtualKey);
        if (key.character) CharTyped(key.character);
    } else {
        ControlUp(key.virtualKey);
    }
}

void DeliverPad(const PadReading& before, const PadReading& now) {
    PadEvent events[kMaxPadEvents];
    const int count = PadEvents(before, now, events);
    for (int i = 0; i < count; ++i) {
        switch (events[i].kind) {
            case PadEventKind::KeyDown: ControlDown(events[i].code); break;
            case PadEventKind::KeyUp: ControlUp(events[i].code); break;
            case PadEventKind::Char: CharTyped(events[i].code); break;
        }
    }
}

void ReleaseAllControls() {
    for (int key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_CONTROL, VK_Z, VK_X}) {
        if (IsKeyHeld(key)) ControlUp(key);
    }
}
