#pragma once

#include <cstdint>
#include <cstdio>

#include "gl/gl.h"

// The BMP image reader and the texture slot table.

// Size of the last image whose headers were accepted; the rescaler reads them.
extern uint32_t bmpWidth;
extern uint32_t bmpHeight;

// Reads a 24-bit BMP (uncompressed, or bit fields of the plain masks; the
// info header of 12, 40, 52, 56, 64, 108 or 124 bytes) and hands its RGB pixels, bottom row first,
// to ScaleToPow2 for the given slot. 1 when the pixels were handed on, else 0
// with the reason in bmpFailure.
int LoadBMP(const char* path, int slot);
// Why the last LoadBMP that returned 0 could not read its file: the system's
// error text for a failed open, or what else was wrong with it.
extern char bmpFailure[128];
// Exchanges the first and third byte of every 3-byte group below length.
void SwapRB(unsigned char* buffer, uint32_t length);

// Slot k of the table is OpenGL texture name k; slot 0 means no texture.
struct TextureTable {
    int texCount = 0;
    unsigned char** texImages = nullptr;  // per slot, the rescaled RGB image or null
    GLuint* texNames = nullptr;
    int nextTexSlot = 1;
    int texWidth = 256;
    int texHeight = 256;
    GLenum texFilter = GL_LINEAR;
};

extern TextureTable texTable;

// The loads that left their slot without a new image since TexInit, in
// order, for a program that tells the player what the picture goes without;
// the table itself plays on without them. Past the records kept, only counted.
struct TexFailure {
    int slot;
    char path[256];
    char reason[128];
};

constexpr int kTexFailuresKept = 16;

struct TexFailures {
    int count = 0;
    TexFailure kept[kTexFailuresKept];
};

extern TexFailures texFailures;

void TexInit(int n);
void TexFree();
// Exponent of the power-of-two size for one image dimension: the smallest
// power of two not below d, or the limit when d reaches it (0 for d = 0).
int TexPow2Exponent(uint32_t d, uint32_t limit);
// Rescales bmpWidth x bmpHeight RGB pixels to power-of-two size into the slot.
int ScaleToPow2(const unsigned char* pixels, int slot);
// Loads a BMP into the next slot; returns the new nextTexSlot (slot filled + 1).
int TexLoad(const char* path);
void TexLoadAt(const char* path, int slot);
