#pragma once

#include <cstdio>
#include <cstring>

struct TextStream;

// Line helpers of the model reader. A line buffer is 255 bytes: at most 254
// characters and the zero byte.
constexpr int kLineSize = 255;

// fgets(buffer, kLineSize, ...) on a file or on a file's text in memory:
// 1 with a line, 0 at the end, buffer left as it was.
inline int GetLine(char* buffer, FILE* stream) {
    return std::fgets(buffer, kLineSize, stream) != nullptr;
}
int GetLine(char* buffer, TextStream* text);
// Whether every line GetLine gives is lower-case already.
constexpr bool LinesComeLowered(FILE*) {
    return false;
}
constexpr bool LinesComeLowered(TextStream*) {
    return true;
}
// Whether a line of the stream may be a comment at all.
constexpr bool MayHoldComments(FILE*) {
    return true;
}
bool MayHoldComments(const TextStream* text);

// Index of the last occurrence of text in line, or -1.
int FindText(const char* line, const char* text);
// FindText(line, text) >= 0, found the fast way.
inline bool HasText(const char* line, const char* text) {
    return text[0] != '\0' && std::strstr(line, text) != nullptr;
}
// FindText(line, text) > 0: the last occurrence is not at the line's start.
inline bool HasTextAfterStart(const char* line, const char* text) {
    return line[0] != '\0' && HasText(line + 1, text);
}
// A line whose last "#" stands after its first character is a comment;
// "#VRML V1.0 ascii" at index 0 is not.
inline bool IsCommentLine(const char* line) {
    return HasTextAfterStart(line, "#");
}
int CountChar(const char* line, char ch);
void StrLower(char* line);
// Squeezes blanks and tabs to single blanks, none at either end or beside a comma.
void PackSpaces(char* line);
// Copies the text between the first double quote and the next into out (256 chars).
void GetQuoted(const char* line, char* out);

// Fills buffer with the next line that is not taken for a comment, lower-cased.
// 1 when a line was read; 0 at the end of the stream, buffer left as it was.
template <typename Stream>
int ReadLine(char* buffer, Stream* stream) {
    int gotLine = 0;
    bool fetched = false;
    while (GetLine(buffer, stream)) {
        fetched = true;
        gotLine = 1;
        if (!MayHoldComments(stream) || !IsCommentLine(buffer)) break;
        gotLine = 0;
    }
    // A buffer that no line reached in this call still holds the caller's text.
    if (!fetched || !LinesComeLowered(stream)) StrLower(buffer);
    return gotLine;
}

// Reads lines until one holds key, which stays in buffer; 0 at the end of the stream.
template <typename Stream>
int SeekText(char* buffer, Stream* stream, const char* key) {
    while (ReadLine(buffer, stream)) {
        if (HasText(buffer, key)) return 1;
    }
    return 0;
}
