#pragma once

// Connects FLTK to the X display. Returns 1 when connected, 0 when there is
// no display (FLTK would otherwise end the process on its own).
int OpenFltkDisplay();
// Makes sure every window FLTK has closed is gone from the screen.
void SyncFltkDisplay();
