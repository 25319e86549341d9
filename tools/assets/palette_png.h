#pragma once

#include <string>

#include "tools/assets/icon_art.h"

// An 8-bit palette PNG of the image, with no time stamp, so it regenerates identically.
int SavePalettePng(const std::string& path, const IndexedImage& image);
