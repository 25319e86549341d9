#pragma once

#include <cstdint>

// Size of the last image whose headers were accepted; the rescaler reads them.
extern uint32_t bmpWidth;
extern uint32_t bmpHeight;

// Reads an uncompressed 24-bit BMP and hands its RGB pixels, bottom row first,
// to ScaleToPow2 for the given slot. 1 when the pixels were handed on, else 0.
int LoadBMP(const char* path, int slot);
// Exchanges the first and third byte of every 3-byte group below length.
void SwapRB(unsigned char* buffer, uint32_t length);
