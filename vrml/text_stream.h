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
    // Where the text ends: inside a node or a list it opened, or neither.
    VRMLCut cut = VRMLCut::NotCut;
    // Nodes opened in the text, wherever they stand, by their kind: what a
    // modeller is told the reader found when it could not use them.
    uint32_t faceSetNodes = 0;
    uint32_t primitiveNodes = 0;
    uint32_t transformNodes = 0;
};

// What reading a whole stream gave: its text, or why there is none.
enum class TextStreamRead { Whole, TooLarge, NoMemory };

// Reads stream from its start to its end, and in the same pass finds its
// cut, its comment marks and its nodes. A stream of more than
// kModelSizeLimit bytes (never more is held) or one without memory for its
// text leaves text empty.
TextStreamRead ReadTextStream(FILE* stream, TextStream* text);
void FreeTextStream(TextStream* text);

inline void RewindText(TextStream* text) {
    text->position = 0;
}

// SeekText on the text: the same line comes into buffer, found by a search of
// the text instead of a read and a test of every line in front of it.
int SeekText(char* buffer, TextStream* text, const char* key);
