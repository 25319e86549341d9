#pragma once

// The game's controls besides the keyboard: the page's touch buttons and a
// gamepad in the standard layout. Each gives the key events the keyboard
// gives for the same action (a held key, or a typed character), so a game
// played with them records the demo lines a keyboard game would, and every
// program plays it back.

// The key event of a control: a held key or a typed character (the other 0).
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
    kTouchControls
};

// {0, 0} for a number that is no touch control.
ControlKey TouchControlKey(int control);

// A gamepad read in the standard layout (the browser's "standard" mapping;
// a shell with another layout puts its buttons in these places): buttons by
// their standard index, pressed or not, and the sticks' axes from -1 to 1,
// left and up negative.
constexpr int kPadButtons = 17;
constexpr int kPadAxes = 4;
enum PadButton {
    kPadSouth = 0,
    kPadEast = 1,
    kPadWest = 2,
    kPadNorth = 3,
    kPadLeftShoulder = 4,
    kPadRightShoulder = 5,
    kPadLeftTrigger = 6,
    kPadRightTrigger = 7,
    kPadBack = 8,
    kPadStart = 9,
    kPadUp = 12,
    kPadDown = 13,
    kPadLeft = 14,
    kPadRight = 15,
};
// The left stick's axes.
constexpr int kPadStickX = 0;
constexpr int kPadStickY = 1;
// A stick nearer its middle than this holds nothing: a pad at rest is seldom
// exactly at 0, and a diagonal push within it turns or walks, not both.
constexpr double kPadDeadZone = 0.5;

struct PadReading {
    int buttons[kPadButtons] = {};
    double axes[kPadAxes] = {};
};

// The d-pad and the left stick turn and walk, the shoulders step aside, the
// south button starts a new game, the right trigger makes the light brighter
// and the left one darker, Back quits. 1 while the reading holds the key.
int PadHoldsKey(const PadReading& pad, int virtualKey);

// What changed from one reading to the next, in the order the game gets it:
// releases, presses, then the characters of the buttons just pressed.
enum class PadEventKind { KeyDown, KeyUp, Char };
struct PadEvent {
    PadEventKind kind;
    int code;  // the virtual key or the character
};
constexpr int kMaxPadEvents = 16;
// The number of events written to events.
int PadEvents(const PadReading& before, const PadReading& now, PadEvent events[kMaxPadEvents]);
// 1 when the button was pressed between the readings (the south button is
// also the results box's OK).
int PadPressed(const PadReading& before, const PadReading& now, int button);
