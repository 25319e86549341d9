// The page's gamepads: the browser's standard layout onto the shared pad
// table, every pad in that layout read once a tick, up to four at once; and
// the table's setup-dialog actions for the page's own controls outside play.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "shell/web/web_shell.h"

namespace {

// The pads the page reads, by the browser's index of each.
constexpr int kPadsRead = 4;
// The standard layout's buttons; 6 and 7 are the triggers, which the table
// reads as axes.
constexpr int kStandardButtons = 17;
constexpr int kLeftTriggerButton = 6;
constexpr int kRightTriggerButton = 7;

struct WebPad {
    int there;
    unsigned down;  // a bit per standard button, as last read
    // Buttons already down when the game first saw the pad (the press that
    // started the game, say, or one held as it was plugged in): they count
    // only once they have been let go.
    unsigned stale;
};

WebPad webPads[kPadsRead];

// The browser's standard layout by button index, in the shared table's places.
int StandardButton(int index, PadButton* button) {
    static const PadButton buttons[kStandardButtons] = {
        PadButton::South,        PadButton::East,          PadButton::West,     PadButton::North,
        PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::South,    PadButton::South,
        PadButton::Back,         PadButton::Start,         PadButton::LeftStick, PadButton::RightStick,
        PadButton::DpadUp,       PadButton::DpadDown,      PadButton::DpadLeft, PadButton::DpadRight,
        PadButton::Guide,
    };
    if (index < 0 || index >= kStandardButtons || index == kLeftTriggerButton || index == kRightTriggerButton) return 0;
    *button = buttons[index];
    return 1;
}

// The standard buttons held now, stale ones left out.
unsigned ButtonsDown(WebPad& pad, const EmscriptenGamepadEvent& state, int first) {
    unsigned down = 0;
    for (int b = 0; b < state.numButtons && b < kStandardButtons; ++b) {
        if (state.digitalButton[b]) down |= 1u << b;
    }
    if (first) pad.stale = down;
    pad.stale &= down;
    return down & ~pad.stale;
}

}  // namespace

int PollPads(int boxOpen) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return 0;
    const int count = emscripten_get_num_gamepads();
    PadPressesTaken(!boxOpen);
    int ok = 0;
    for (int index = 0; index < kPadsRead; ++index) {
        WebPad& pad = webPads[index];
        EmscriptenGamepadEvent state;
        const int there = index < count && emscripten_get_gamepad_status(index, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
                          state.connected && std::strcmp(state.mapping, "standard") == 0;
        if (!there) {
            if (pad.there) PadUnplugged(index);
            pad = WebPad{};
            continue;
        }
        const int first = !pad.there;
        pad.there = 1;
        const unsigned down = ButtonsDown(pad, state, first);
        for (int b = 0; b < kStandardButtons; ++b) {
            PadButton button;
            if (!StandardButton(b, &button)) continue;
            const int pressed = (down >> b) & 1;
            PadButtonChanged(index, button, pressed);
            // The shell's own presses: the box's OK, full screen in and out.
            if (!pressed || ((pad.down >> b) & 1)) continue;
            const PadControl control = PadButtonControl(button);
            if (boxOpen && control.ok) ok = 1;
            if (control.fullScreen) EM_ASM({ QuiboPage.toggleFullScreen(); });
        }
        pad.down = down;
        if (state.numButtons > kRightTriggerButton) {
            const int left = !((pad.stale >> kLeftTriggerButton) & 1);
            const int right = !((pad.stale >> kRightTriggerButton) & 1);
            PadAxisMoved(index, PadAxis::LeftTrigger, left ? static_cast<float>(state.analogButton[kLeftTriggerButton]) : 0.0f);
            PadAxisMoved(index, PadAxis::RightTrigger, right ? static_cast<float>(state.analogButton[kRightTriggerButton]) : 0.0f);
        }
        // The standard layout's four axes are the sticks', in the table's order.
        for (int a = 0; a < 4 && a < state.numAxes; ++a) {
            PadAxisMoved(index, static_cast<PadAxis>(a), static_cast<float>(state.axis[a]));
        }
    }
    return ok;
}

extern "C" {

// What the table's setup dialog makes of a standard button, for the page's
// form and boxes outside play: a PadDialogAction as its number.
EMSCRIPTEN_KEEPALIVE int WebPadDialogAction(int standardButton) {
    PadButton button;
    if (!StandardButton(standardButton, &button)) return static_cast<int>(PadDialogAction::Nothing);
    return static_cast<int>(PadDialogActionOf(button));
}

}  // extern "C"
