#pragma once

// The order of the Windows program's display-mode requests, kept free of
// Win32 types so that the tests build it on any platform with a stand-in
// display. win_window.cpp passes the call that really asks the display.

struct DisplayMode {
    int width;
    int height;
    int bitsPerPixel;
};

// Asks the display for a temporary mode, or with null for the mode stored in
// the registry. True when the display took it.
using DisplayModeRequest = bool (*)(const DisplayMode* mode);

// Full screen: the chosen size at 16 bits per pixel; when refused, the same
// size at the desktop's depth (0 when unknown). Displays of today offer no
// 16-bit modes. When both are refused the game plays in its pop-up on the
// unchanged desktop. True once a mode is taken.
inline bool EnterFullScreenMode(int width, int height, int desktopBitsPerPixel, DisplayModeRequest request) {
    const DisplayMode sixteen = {width, height, 16};
    if (request(&sixteen)) return true;
    // The same request again would only be refused again.
    if (desktopBitsPerPixel <= 0 || desktopBitsPerPixel == 16) return false;
    const DisplayMode desktopDepth = {width, height, desktopBitsPerPixel};
    return request(&desktopDepth);
}

// The display at close: the given mode (the start-up desktop size at 16 bits
// per pixel); when refused, the registry's mode, so a switch at the desktop's
// depth never outlives the game.
inline void RestoreDisplayMode(const DisplayMode& mode, DisplayModeRequest request) {
    if (!request(&mode)) request(nullptr);
}
