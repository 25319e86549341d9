#include "vrml/text_scan.h"

#include <cstring>

int ReadLine(char* buffer, FILE* stream) {
    int gotLine = 0;
    // A line whose last "#" stands after its first character is a comment;
    // "#VRML V1.0 ascii" at index 0 is not.
    while (std::fgets(buffer, kLineSize, stream)) {
        gotLine = 1;
        if (FindText(buffer, "#") <= 0) break;
        gotLine = 0;
    }
    StrLower(buffer);
    return gotLine;
}

int SeekText(char* buffer, FILE* stream, const char* key) {
    while (ReadLine(buffer, stream)) {
        if (FindText(buffer, key) >= 0) return 1;
    }
    return 0;
}

int FindText(const char* line, const char* text) {
    int result = -1;
    if (text[0] == '\0') return result;
    for (int p = 0; line[p] != '\0'; ++p) {
        int k = 0;
        while (text[k] != '\0' && line[p + k] == text[k]) ++k;
        if (text[k] == '\0') result = p;
    }
    return result;
}

int CountChar(const char* line, char ch) {
    int count = 0;
    for (; *line != '\0'; ++line) {
        if (*line == ch) ++count;
    }
    return count;
}

void StrLower(char* line) {
    for (; *line != '\0'; ++line) {
        if (*line >= 'A' && *line <= 'Z') *line = static_cast<char>(*line + 32);
    }
}

void PackSpaces(char* line) {
    char copy[kLineSize];
    std::strncpy(copy, line, kLineSize - 1);
    copy[kLineSize - 1] = '\0';
    int w = 0;
    bool pending = false;
    char previous = '\0';
    for (const char* c = copy; *c != '\0'; ++c) {
        if (*c == ' ' || *c == '\t') {
            pending = true;
            continue;
        }
        if (pending && *c != ',' && previous != ',' && w > 0) line[w++] = ' ';
        line[w++] = *c;
        previous = *c;
        pending = false;
    }
    line[w] = '\0';
}

void GetQuoted(const char* line, char* out) {
    while (*line != '\0' && *line != '"') ++line;
    if (*line == '"') ++line;
    int n = 0;
    while (line[n] != '\0' && line[n] != '"') {
        out[n] = line[n];
        ++n;
    }
    out[n] = '\0';
}
