#pragma once

#include "shell/keys.h"

// The shells' one way in for the player: every input becomes the game's key
// events here, so the game and its demos get the same lines whatever the
// player held. A shell keeps only its own table from native key codes to the
// two things this module needs to know of a key (the game's held key it is,
// the typing key it is); the characters by shift state, the Alt rules and
// the delivery to the events layer are this module's. Other inputs (a
// gamepad's buttons and sticks, touch controls, a pause) press and release
// the same controls through ControlDown and ControlUp; characters go to
// the events layer's CharTyped as they are.

// The keys that type a character the game reacts to, on the US layout;
// Other for every other key.
enum class TypingKey { Other, Escape, Space, LeftBracket, Minus, Equals, KeypadPlus, KeypadMinus };

// One key event as a shell's table gives it: the game's held key it is (a
// virtual key of shell/keys.h, 0 for none), the typing key it is, and the
// modifiers held with it (1 held, 0 not). AltGr is the X server's own mode
// key; elsewhere it comes as Ctrl+Alt.
struct KeyEvent {
    int heldKey;
    TypingKey typingKey;
    int pressed;
    int ctrl, shift, alt, altGr;
};

// What the Windows program gets for the same key with the US layout: the
// held key's virtual key (0 for none of the game's) and, for a press, the
// character TranslateMessage types (0 for none). A press with Alt held and
// Ctrl not is a system key, which gives neither; a release always lets its
// held key go, so no key stays held.
struct KeyRecord {
    int virtualKey;
    int pressed;
    int character;
};

KeyRecord TranslateKey(const KeyEvent& event);

// Hands the key to the game: its held key down or up, then its character.
// 1 when the game took either.
int DeliverKey(const KeyRecord& key);

// The page's touch buttons. The key event of a button: a held key or a
// typed character (the other 0).
struct ControlKey {
    int virtualKey;
    int character;
};

// The touch buttons.
enum TouchControl {
    kTouchTurnLeft,
    kTouchTurnRight,
    kTouchForward,
    kTouchBack,
    kTouchStepLeft,
    kTouchStepRight,
    kTouchNewGame,
    kTouchLighter,
    kTouchDarker,
    kTouchQuit,
    kTouchControls
};

// {0, 0} for a number that is no touch control.
ControlKey TouchControlKey(int control);
// A touch button pressed or released, given to the game as its key would be
// (a character on the press only).
void DeliverTouch(int control, int pressed);

// A game control pressed or released, by the virtual key of the held key it
// stands for. Only the game's own keys reach the events layer (and a demo);
// others are dropped here.
void ControlDown(int virtualKey);
void ControlUp(int virtualKey);

// The gamepad, in the standard layout SDL's game controller API and the
// browser's standard gamepad share: each program maps its pad API onto it,
// and the table below turns it into the keyboard's key events, so a pad
// game's demo is a keyboard game's.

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
// character typed as it is pressed (0 for none), the pause key, the results
// box's OK, and full screen in and out (the shell's own: never recorded).
struct PadControl {
    int virtualKey;
    int character;
    int pause;
    int ok;
    int fullScreen;
};

// The table: the d-pad turns and walks, the shoulders side step, the south
// button starts a new game (and is OK in the results box), Back quits as Esc,
// Start pauses, the north button (Y, triangle) goes in and out of full screen.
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
