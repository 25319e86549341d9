// SDL's game controllers onto the shared pad table.
#include "shell/sdl/sdl_pad.h"

#include "shell/sdl/sdl_window.h"

namespace {

// Turns SDL's controller events into calls on the shared pad table. HandlePadEvent tries an event
// as a device change, then as a button, then as an axis, and returns 0 to leave it to the caller.
// The two lookups translate SDL's codes; for a code without an entry they return 0 and leave the
// output unwritten. The table is told which pad is meant by SDL's instance id, and no pad handle
// is stored here.
int PadButtonOf(Uint8 sdlButton, PadButton* button) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: *button = PadButton::South; return 1;
        case SDL_CONTROLLER_BUTTON_B: *button = PadButton::East; return 1;
        case SDL_CONTROLLER_BUTTON_X: *button = PadButton::West; return 1;
        case SDL_CONTROLLER_BUTTON_Y: *button = PadButton::North; return 1;
        case SDL_CONTROLLER_BUTTON_BACK: *button = PadButton::Back; return 1;
        case SDL_CONTROLLER_BUTTON_GUIDE: *button = PadButton::Guide; return 1;
        case SDL_CONTROLLER_BUTTON_START: *button = PadButton::Start; return 1;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: *button = PadButton::LeftStick; return 1;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: *button = PadButton::RightStick; return 1;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: *button = PadButton::LeftShoulder; return 1;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: *button = PadButton::RightShoulder; return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: *button = PadButton::DpadUp; return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: *button = PadButton::DpadDown; return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: *button = PadButton::DpadLeft; return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: *button = PadButton::DpadRight; return 1;
        default: return 0;
    }
}

int PadAxisOf(Uint8 sdlAxis, PadAxis* axis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX: *axis = PadAxis::LeftX; return 1;
        case SDL_CONTROLLER_AXIS_LEFTY: *axis = PadAxis::LeftY; return 1;
        case SDL_CONTROLLER_AXIS_RIGHTX: *axis = PadAxis::RightX; return 1;
        case SDL_CONTROLLER_AXIS_RIGHTY: *axis = PadAxis::RightY; return 1;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: *axis = PadAxis::LeftTrigger; return 1;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: *axis = PadAxis::RightTrigger; return 1;
        default: return 0;
    }
}

// SDL's axes run from -32768 to 32767; the table's from -1 to 1.
float AxisValue(Sint16 value) {
    // Dividing by 32767 makes full positive travel exactly 1, but -32768 comes to about -1.00003,
    // so only the lower end needs clamping.
    const float scaled = static_cast<float>(value) / 32767.0f;
    return scaled < -1.0f ? -1.0f : scaled;
}

}  // namespace

int StartPads() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL returns 0 for success, which the comparison turns into the shell's 1.
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

int HandlePadDevice(const SDL_Event& event) {
    // In this event the which field is a device index, as SDL_GameControllerOpen wants it; in the
    // removal event below it is an instance id, so the two must not be mixed.
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // Kept open until it is pulled out or the program ends.
        SDL_GameControllerOpen(event.cdevice.which);
        return 1;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
            SDL_GameControllerClose(pad);
        }
        // Called even when no open controller was found for the id, so that the table hears of
        // every removal.
        PadUnplugged(event.cdevice.which);
        return 1;
    }
    return 0;
}

int PadButtonEvent(const SDL_Event& event, PadButton* button, int* pressed) {
    if (event.type != SDL_CONTROLLERBUTTONDOWN && event.type != SDL_CONTROLLERBUTTONUP) return 0;
    *pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
    // The direction is already written by now, so a button without an entry returns 0 with pressed
    // set and button untouched; callers must go by the return value.
    return PadButtonOf(event.cbutton.button, button);
}

int HandlePadEvent(const SDL_Event& event) {
    if (HandlePadDevice(event)) return 1;
    PadButton button;
    int pressed = 0;
    if (PadButtonEvent(event, &button, &pressed)) {
        // The full-screen switch is the shell's own, as F11 is.
        if (PadButtonControl(button).fullScreen) {
            // Only the press switches, but the release is consumed as well, so the table gets
            // neither half of this button.
            if (pressed) ToggleFullScreen();
            return 1;
        }
        PadButtonChanged(event.cbutton.which, button, pressed);
        return 1;
    }
    PadAxis axis;
    // The type is tested first because caxis is the valid member of the event union only for axis
    // motion. An axis without an entry falls through to 0.
    if (event.type == SDL_CONTROLLERAXISMOTION && PadAxisOf(event.caxis.axis, &axis)) {
        PadAxisMoved(event.caxis.which, axis, AxisValue(event.caxis.value));
        return 1;
    }
    return 0;
}
