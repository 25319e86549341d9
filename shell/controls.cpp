/*
 * Maps touch controls and gamepad readings to the game's keys through fixed tables. Nothing is
 * remembered between calls: the caller supplies the earlier and current pad readings, and events
 * come from their differences. Held keys give a down and an up, typed characters one event per
 * press.
 */
#include "shell/controls.h"

#include "shell/keys.h"

namespace {

// Indexed by control number, so row order matters; the unused half of each row is 0.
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
    // Multiplying by direction lets one test serve both ways: at -1, the reading must be below
    // -kPadDeadZone. Checking axis first keeps -1 from being used as an index.
    return held.axis >= 0 && pad.axes[held.axis] * held.direction > kPadDeadZone;
}

}  // namespace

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
    // Releases go before presses, so a stick swung from left to right gives left's KeyUp, then
    // right's KeyDown. A key held by both button and stick stays down until both let go.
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
