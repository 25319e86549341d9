#include "shell/win32/display_mode.h"

#include <windows.h>

namespace {

// The record as it was before the ICM and panning fields were added; the
// system still accepts it and reads no further.
constexpr WORD kDevModeSize = 148;

}  // namespace

void SwitchDisplayMode(int width, int height, int bitsPerPixel) {
    DEVMODEA mode = {};
    mode.dmSize = kDevModeSize;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = bitsPerPixel;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
}
