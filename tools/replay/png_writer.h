#pragma once

// Writes packed RGB rows, bottom row first as GL reads them, as a PNG with the
// top row first. 1 on success, 0 on failure.
int WritePng(const char* path, int width, int height, const unsigned char* rgbBottomUp);
