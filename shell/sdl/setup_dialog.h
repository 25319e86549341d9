#pragma once

// Shows the setup dialog until Start (or Enter) and stores the choice in the
// game's settings. Without a display the settings keep their defaults.
void RunSetupDialog();
