#pragma once

// The gamepad and the pause, platform-free: every program maps its own pad
// API onto the standard layout below (the layout SDL's game controller API
// and the browser's standard gamepad share), and this table turns it into
// the keyboard's key events, so a pad game's demo is a keyboard game's.

// Buttons and axes by their place on the pad, not by a maker's labels.
enum class PadButton {
    South, East, West, North,
    Back, Guide, Start,
    LeftStick, RightStick,
    LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
};
constexpr int kPadButtonCount = 15;

// Sticks from -1 (left, up) to 1 (right, down); triggers from 0 to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
constexpr int kPadAxisCount = 6;

// The part of a stick's or a trigger's travel from rest that does nothing:
// past it the stick holds its arrow, the trigger types its character.
constexpr float kPadDeadZone = 0.5f;

// What a pad input stands for: a held key (a virtual key, 0 for none), a
// character typed as it is pressed (0 for none), the pause key, and the
// results box's OK.
struct PadControl {
    int virtualKey;
    int character;
    int pause;
    int ok;
};

// The table: the d-pad turns and walks, the shoulders side step, the south
// button starts a new game (and is OK in the results box), Back quits as Esc,
// Start pauses.
PadControl PadButtonControl(PadButton button);
// The left stick turns and walks as the d-pad; the left trigger darkens, the
// right one brightens. `positive`: the stick's direction (1 right or down).
PadControl PadAxisControl(PadAxis axis, int positive);

// What the setup dialog makes of a button: the d-pad moves (left and right
// through the sizes, up and down from control to control), the south button
// presses the control that has the focus, Start starts, Back closes.
enum class PadDialogAction { Nothing, PreviousSize, NextSize, PreviousControl, NextControl, Press, Start, Close };
PadDialogAction PadDialogActionOf(PadButton button);

// A pad's input, pads known by an id of the program's own (several at once).
// Held keys are held while any pad input holds them; characters go to the
// game as they are typed. A pad unplugged lets go of all it held.
void PadButtonChanged(int pad, PadButton button, int pressed);
void PadAxisMoved(int pad, PadAxis axis, float value);
void PadUnplugged(int pad);
// While off (a results box is up), pad inputs only let go of what they hold.
void PadPressesTaken(int taken);
// Back to no pad and nothing held, for a new start.
void ResetPads();

// The pause, from the player: P or the pad's Start pauses and resumes; the
// window losing the focus pauses, getting it back resumes a pause it made.
void PauseKeyPressed();
void FocusLost();
void FocusGained();
