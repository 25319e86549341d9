#pragma once

#include <cstdio>

#include "render/gl.h"

// <windows.h> maps FindText to the common dialog's FindTextA; here the name is ours.
#ifdef FindText
#undef FindText
#endif

// Line helpers of the model reader. A line buffer is 255 bytes: at most 254
// characters and the zero byte.
constexpr int kLineSize = 255;

// Fills buffer with the next line that is not taken for a comment, lower-cased.
// 1 when a line was read; 0 at the end of the stream, buffer left as it was.
int ReadLine(char* buffer, FILE* stream);
// Reads lines until one holds key, which stays in buffer; 0 at the end of the stream.
int SeekText(char* buffer, FILE* stream, const char* key);
// Index of the last occurrence of text in line, or -1.
int FindText(const char* line, const char* text);
int CountChar(const char* line, char ch);
void StrLower(char* line);
// Squeezes blanks and tabs to single blanks, none at either end or beside a comma.
void PackSpaces(char* line);
// Copies the text between the first double quote and the next into out (256 chars).
void GetQuoted(const char* line, char* out);
