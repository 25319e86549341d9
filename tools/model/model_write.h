#pragma once

// Writing a converted model: the game's model file and its textures as
// 24-bit BMP files beside it, never over an input or a file another program
// wrote.
#include <string>
#include <vector>

#include "tools/model/convert.h"

// The model file's text in the game's layout, with the texture file names
// it gives each texture (names beside the model file, lower-case).
std::string ModelText(const ConvModel& model, const std::vector<std::string>& textureNames);
// A 24-bit BMP file of the image, marked as the converter's own.
std::vector<unsigned char> BmpFile(const ConvImage& image);
// Whether bytes are a model file or a BMP file that the converter wrote.
bool ConverterWroteModel(const std::string& text);
bool ConverterWroteBmp(const std::vector<unsigned char>& bytes);
