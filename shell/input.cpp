// The characters by shift state, the Alt rules and the delivery of every
// key; the gamepad's table; the pause's causes.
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

const ControlKey touchKeys[kTouchControls] = {
    {VK_LEFT, 0}, {VK_RIGHT, 0}, {VK_UP, 0}, {VK_DOWN, 0}, {VK_Z, 0}, {VK_X, 0},
    {0, kCharSpace}, {0, kCharPlus}, {0, kCharMinus}, {0, kCharEscape},
};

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

ControlKey TouchControlKey(int control) {
    if (control < 0 || control >= kTouchControls) return ControlKey{0, 0};
    return touchKeys[control];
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

int DeliverKey(const KeyRecord& key) {
    if (key.pressed) {
        ControlDown(key.virtualKey);
    } else {
        ControlUp(key.virtualKey);
    }
    if (key.character) CharTyped(key.character);
    return IsGameKey(key.virtualKey) || key.character != 0;
}

namespace {

// The held keys a pause has let go (a bit per key of kHeldKeys): the
// player's own release of such a key comes later and was already recorded,
// so it is dropped; a new press of it takes its bit off.
unsigned letGoByPause = 0;

unsigned HeldKeyBit(int virtualKey) {
    for (int i = 0; i < kHeldKeyCount; ++i) {
        if (kHeldKeys[i] == virtualKey) return 1u << i;
    }
    return 0;
}

void SetPausedFromInput(int on) {
    unsigned held = 0;
    if (on && !GamePaused()) {
        for (int key : kHeldKeys) {
            if (GameKeyHeld(key)) held |= HeldKeyBit(key);
        }
    }
    SetPaused(on);
    if (GamePaused()) letGoByPause |= held;
}

}  // namespace

void ControlDown(int virtualKey) {
    if (!IsGameKey(virtualKey)) return;
    letGoByPause &= ~HeldKeyBit(virtualKey);
    KeyDown(virtualKey);
}

void ControlUp(int virtualKey) {
    if (!IsGameKey(virtualKey)) return;
    const unsigned bit = HeldKeyBit(virtualKey);
    if (letGoByPause & bit) {
        letGoByPause &= ~bit;
        return;
    }
    KeyUp(virtualKey);
}

namespace {

constexpr int kPadsKept = 4;

// What one pad holds: a bit per button, and a bit per axis and direction.
struct PadSlot {
    int id;
    int used;
    unsigned buttons;
    unsigned axes;
};

struct PadInput {
    PadSlot slots[kPadsKept];
    int holders[kHeldKeyCount];  // pad inputs holding each held key
    int pressesTaken = 1;
    int pausedByFocus = 0;
};

PadInput pads;

int HeldKeyIndex(int virtualKey) {
    for (int i = 0; i < kHeldKeyCount; ++i) {
        if (kHeldKeys[i] == virtualKey) return i;
    }
    return -1;
}

// The slot of the pad, a free one for a new pad; null when every slot is taken.
PadSlot* SlotOf(int pad, int take) {
    for (PadSlot& slot : pads.slots) {
        if (slot.used && slot.id == pad) return &slot;
    }
    if (!take) return nullptr;
    for (PadSlot& slot : pads.slots) {
        if (!slot.used) {
            slot = PadSlot{pad, 1, 0, 0};
            return &slot;
        }
    }
    return nullptr;
}

// One pad input's bit goes on or off: its held key is pressed as the first
// input holds it and released as the last lets go; its character is typed as it goes on.
void Change(unsigned* bits, unsigned bit, int on, const PadControl& control) {
    const int was = (*bits & bit) != 0;
    if (on == was || (on && !pads.pressesTaken)) return;
    *bits = on ? (*bits | bit) : (*bits & ~bit);
    if (const int at = HeldKeyIndex(control.virtualKey); at >= 0) {
        if (on && pads.holders[at]++ == 0) ControlDown(control.virtualKey);
        if (!on && pads.holders[at] > 0 && --pads.holders[at] == 0) ControlUp(control.virtualKey);
    }
    if (!on) return;
    if (control.character) CharTyped(control.character);
    if (control.pause) PauseKeyPressed();
}

}  // namespace

PadControl PadButtonControl(PadButton button) {
    switch (button) {
        case PadButton::DpadLeft: return {VK_LEFT, 0, 0, 0, 0};
        case PadButton::DpadRight: return {VK_RIGHT, 0, 0, 0, 0};
        case PadButton::DpadUp: return {VK_UP, 0, 0, 0, 0};
        case PadButton::DpadDown: return {VK_DOWN, 0, 0, 0, 0};
        case PadButton::LeftShoulder: return {VK_Z, 0, 0, 0, 0};
        case PadButton::RightShoulder: return {VK_X, 0, 0, 0, 0};
        case PadButton::South: return {0, kCharSpace, 0, 1, 0};
        case PadButton::Back: return {0, kCharEscape, 0, 0, 0};
        case PadButton::Start: return {0, 0, 1, 0, 0};
        case PadButton::North: return {0, 0, 0, 0, 1};
        default: return {0, 0, 0, 0, 0};
    }
}

PadControl PadAxisControl(PadAxis axis, int positive) {
    switch (axis) {
        case PadAxis::LeftX: return {positive ? VK_RIGHT : VK_LEFT, 0, 0, 0, 0};
        case PadAxis::LeftY: return {positive ? VK_DOWN : VK_UP, 0, 0, 0, 0};
        case PadAxis::LeftTrigger: return {0, positive ? kCharMinus : 0, 0, 0, 0};
        case PadAxis::RightTrigger: return {0, positive ? kCharPlus : 0, 0, 0, 0};
        default: return {0, 0, 0, 0, 0};
    }
}

PadDialogAction PadDialogActionOf(PadButton button) {
    switch (button) {
        case PadButton::DpadLeft: return PadDialogAction::PreviousSize;
        case PadButton::DpadRight: return PadDialogAction::NextSize;
        case PadButton::DpadUp: return PadDialogAction::PreviousControl;
        case PadButton::DpadDown: return PadDialogAction::NextControl;
        case PadButton::South: return PadDialogAction::Press;
        case PadButton::Start: return PadDialogAction::Start;
        case PadButton::Back: return PadDialogAction::Close;
        default: return PadDialogAction::Nothing;
    }
}

void PadButtonChanged(int pad, PadButton button, int pressed) {
    const int index = static_cast<int>(button);
    if (index < 0 || index >= kPadButtonCount) return;
    if (PadSlot* slot = SlotOf(pad, pressed)) Change(&slot->buttons, 1u << index, pressed != 0, PadButtonControl(button));
}

void PadAxisMoved(int pad, PadAxis axis, float value) {
    const int index = static_cast<int>(axis);
    if (index < 0 || index >= kPadAxisCount) return;
    const int negative = value < -kPadDeadZone;
    const int positive = value > kPadDeadZone;
    PadSlot* slot = SlotOf(pad, negative || positive);
    if (!slot) return;
    // Each direction its own bit; one going off before the other goes on.
    const unsigned negativeBit = 1u << (2 * index);
    const unsigned positiveBit = 1u << (2 * index + 1);
    Change(&slot->axes, negativeBit, negative, PadAxisControl(axis, 0));
    Change(&slot->axes, positiveBit, positive, PadAxisControl(axis, 1));
}

void PadUnplugged(int pad) {
    PadSlot* slot = SlotOf(pad, 0);
    if (!slot) return;
    const int taken = pads.pressesTaken;
    pads.pressesTaken = 0;
    for (int i = 0; i < kPadButtonCount; ++i) PadButtonChanged(pad, static_cast<PadButton>(i), 0);
    for (int i = 0; i < kPadAxisCount; ++i) PadAxisMoved(pad, static_cast<PadAxis>(i), 0.0f);
    pads.pressesTaken = taken;
    slot->used = 0;
}

void PadPressesTaken(int taken) {
    pads.pressesTaken = taken;
}

void ResetPads() {
    pads = PadInput{};
    letGoByPause = 0;
}

void PauseKeyPressed() {
    pads.pausedByFocus = 0;
    SetPausedFromInput(!GamePaused());
}

void FocusLost() {
    if (GamePaused()) return;
    SetPausedFromInput(1);
    pads.pausedByFocus = GamePaused();
}

void FocusGained() {
    if (pads.pausedByFocus) SetPausedFromInput(0);
    pads.pausedByFocus = 0;
}
