#pragma once

#include <string>

#include "tools/assets/icon_art.h"

// A Windows icon file holding this one 8-bit image: directory, BITMAPINFOHEADER
// with the doubled height, 256-entry palette, XOR bitmap and an all-opaque AND mask.
int SaveIco(const std::string& path, const IndexedImage& image);
