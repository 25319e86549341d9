/*
 * Gives FLTK an X connection opened here, once, and later waits on that same connection.
 */
#include "shell/sdl/fltk_display.h"

#include <FL/Fl.H>
#include <FL/x.H>

int OpenFltkDisplay() {
    if (fl_display) return 1;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    fl_open_display(display);
    return 1;
}

void SyncFltkDisplay() {
    Fl::flush();
    // Waits until the server has handled every request sent; False keeps queued events for FLTK.
    if (fl_display) XSync(fl_display, False);
}
