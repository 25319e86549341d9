#pragma once

#include "game/game_state.h"

// What the setup dialog's buttons show: one flag per size radio button and
// one per check box, 1 checked and 0 not.
struct SetupControlsState {
    int sizeChecked[5];
    int bilinearChecked;
    int fullScreenChecked;
};

// The controls as the dialog opens: the current size's button and the boxes of the set switches.
SetupControlsState ControlsFromSettings(const GameState& state);
// On Start: the first checked size (the setting stays as it was if none is), and both switches.
void SettingsFromControls(const SetupControlsState& controls, GameState* state);
