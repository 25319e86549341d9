#pragma once

#include <string>

#include "tools/assets/image.h"

// Writes an uncompressed 24-bit BMP with its pixels right behind the 54 header
// bytes. The width must be a multiple of 4, so the rows need no padding.
int SaveBmp24(const std::string& path, const Image& image);
