/*
 * Copies the size choice and the two switches from the game state to the dialog's flags and back.
 */
#include "shell/sdl/setup_settings.h"

SetupControlsState ControlsFromSettings(const GameState& state) {
    SetupControlsState controls{};
    // A resIndex outside 0 to 4 checks no button, and SettingsFromControls then leaves it
    // unchanged.
    for (int i = 0; i < 5; ++i) controls.sizeChecked[i] = state.resIndex == i;
    controls.bilinearChecked = state.bilinear != 0;
    controls.fullScreenChecked = state.fullScreen != 0;
    return controls;
}

void SettingsFromControls(const SetupControlsState& controls, GameState* state) {
    for (int i = 0; i < 5; ++i) {
        if (controls.sizeChecked[i]) {
            state->resIndex = i;
            break;
        }
    }
    state->bilinear = controls.bilinearChecked != 0;
    state->fullScreen = controls.fullScreenChecked != 0;
}
