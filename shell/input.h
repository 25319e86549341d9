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

// A game control pressed or released, by the virtual key of the held key it
// stands for. Only the game's own keys reach the events layer (and a demo);
// others are dropped here.
void ControlDown(int virtualKey);
void ControlUp(int virtualKey);
