#include "vrml/line_scan.h"

#include <cstdio>
#include <cstring>

#include "vrml/text_scan.h"

// Every trailing "%s" lands in a 255-byte buffer: it takes part of a line of
// at most 254 characters, so it cannot overrun.

void ScanTriple(const char* line, float* v) {
    char rest[kLineSize];
    std::sscanf(line, "%f %f %f%s", &v[0], &v[1], &v[2], rest);
}

void ScanPair(const char* line, float* v) {
    char rest[kLineSize];
    std::sscanf(line, "%f %f%s", &v[0], &v[1], rest);
}

void ScanColour(const char* line, float* rgb) {
    char rest[kLineSize];
    std::sscanf(line, "diffusecolor %f %f %f%s", &rgb[0], &rgb[1], &rgb[2], rest);
}

void ScanTransparency(const char* line, float* value) {
    std::sscanf(line, "transparency %f", value);
}

int ScanIndexLine(const char* line, int32_t* indices, uint32_t t, uint32_t capacity) {
    char rest[kLineSize];
    char token[kLineSize];
    std::strncpy(rest, line, kLineSize - 1);
    rest[kLineSize - 1] = '\0';
    for (uint32_t c = 0; rest[0] != '-'; ++c) {
        int value = 0;
        const int got = std::sscanf(rest, "%d,%s", &value, token);
        if (got < 1) break;
        if (t < capacity) indices[3 * t + c % 3] = value;
        // Without a comma and a token behind the value the line cannot go on.
        if (got < 2) break;
        std::strcpy(rest, token);
    }
    return FindText(rest, "]") >= 0;
}
