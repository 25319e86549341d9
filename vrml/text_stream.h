#pragma once

#include <cstddef>
#include <cstdio>

#include "vrml/vrml.h"

// A model file's text read once into memory. The reader walks the file a
// dozen times; from memory a walk costs a copy per line instead of a stdio
// call per line. The text is what the stream gave, so a text-mode stream's
// line-end translation is already in it, and it is lower-cased once, as
// ReadLine would lower every line of it.
struct TextStream {
    char* text = nullptr;
    size_t size = 0;
    size_t position = 0;
    // Whether a "#" stands anywhere but at the start of a line: without one
    // no line of the text can be a comment.
    bool mayHoldComments = true;
};

// Reads stream from its start to its end: 1 when read, 0 without memory for
// the text or with more than kModelSizeLimit bytes of it (never more is
// held), *failure then saying which and the text left empty.
int ReadTextStream(FILE* stream, TextStream* text, const char** failure);

// Why a model's text or arrays could not be had.
extern const char kNoMemory[];        // "not enough memory"
extern const char kPastSizeLimit[];   // "larger than 256 MB"
void FreeTextStream(TextStream* text);

inline void RewindText(TextStream* text) {
    text->position = 0;
}

// SeekText on the text: the same line comes into buffer, found by a search of
// the text instead of a read and a test of every line in front of it.
int SeekText(char* buffer, TextStream* text, const char* key);
