#include "vrml/text_scan.h"

#include <cstdint>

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

// Eight characters at a time: each byte from 'A' to 'Z' gets 32 added, every
// other byte (0x80 upward included) stays as it is.
void StrLower(char* line) {
    const size_t length = std::strlen(line);
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, line + i, 8);
        const uint64_t low = word & ~kHigh;
        const uint64_t atLeastA = low + kOnes * (0x80 - 'A');
        const uint64_t aboveZ = low + kOnes * (0x7F - 'Z');
        const uint64_t capitals = atLeastA & ~aboveZ & ~word & kHigh;
        word |= capitals >> 2;
        std::memcpy(line + i, &word, 8);
    }
    for (; i < length; ++i) {
        if (line[i] >= 'A' && line[i] <= 'Z') line[i] = static_cast<char>(line[i] + 32);
    }
}

// In place: a run of blanks becomes at most one blank, so the write index
// never passes the read index. As a 255-byte copy would, it looks at no more
// than 254 characters.
void PackSpaces(char* line) {
    char* w = line;
    const char* r = line;
    const char* const stop = line + (kLineSize - 1);
    // Blanks in front of the first character go without a trace.
    while (r < stop && (*r == ' ' || *r == '\t')) ++r;
    char previous = '\0';
    while (r < stop && *r != '\0') {
        if (*r == ' ' || *r == '\t') {
            do {
                ++r;
            } while (r < stop && (*r == ' ' || *r == '\t'));
            // One blank between two characters, none at the end or beside a comma.
            if (r < stop && *r != '\0' && *r != ',' && previous != ',') *w++ = ' ';
            continue;
        }
        previous = *r;
        *w++ = *r++;
    }
    *w = '\0';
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
