#include "vrml/line_scan.h"

#include <cstdio>
#include <cstring>

#include "vrml/number_scan.h"
#include "vrml/text_scan.h"

// Every trailing "%s" lands in a 255-byte buffer: it takes part of a line of
// at most 254 characters, so it cannot overrun.

namespace {

// Numbers separated by white space, as "%f %f ..." reads them, into v[0..count-1].
// Plain decimals are read here; any other form sends the whole line to sscanf,
// which stores the same values for the numbers before it.
template <int Count>
void ScanFloats(const char* line, float* v, const char* format) {
    const char* p = line;
    for (int i = 0; i < Count; ++i) {
        switch (ScanPlainFloat(&p, &v[i])) {
            case NumberScan::Value:
                break;
            case NumberScan::NoNumber:
                return;
            case NumberScan::Unsure:
                char rest[kLineSize];
                if constexpr (Count == 3) {
                    std::sscanf(line, format, &v[0], &v[1], &v[2], rest);
                } else {
                    std::sscanf(line, format, &v[0], &v[1], rest);
                }
                return;
        }
    }
}

// What "%d" stores for the number at the start of [text, end), which
// ScanPlainInt left to the C library: its characters alone go to sscanf, so
// the scan costs the number's length, not the line's.
const char* ScanIntBySscanf(const char* text, const char* end, int* value) {
    const char* p = text;
    while (p < end && IsScanSpace(*p)) ++p;
    if (p < end && (*p == '-' || *p == '+')) ++p;
    while (p < end && *p >= '0' && *p <= '9') ++p;
    char number[kLineSize];
    // Face lines hold at most 254 characters; a longer text is cut as a line buffer would cut it.
    size_t length = static_cast<size_t>(p - text);
    if (length > kLineSize - 1) length = kLineSize - 1;
    std::memcpy(number, text, length);
    number[length] = '\0';
    std::sscanf(number, "%d", value);
    return p;
}

}  // namespace

void ScanTriple(const char* line, float* v) {
    ScanFloats<3>(line, v, "%f %f %f%s");
}

void ScanPair(const char* line, float* v) {
    ScanFloats<2>(line, v, "%f %f%s");
}

void ScanColour(const char* line, float* rgb) {
    char rest[kLineSize];
    std::sscanf(line, "diffusecolor %f %f %f%s", &rgb[0], &rgb[1], &rgb[2], rest);
}

void ScanTransparency(const char* line, float* value) {
    std::sscanf(line, "transparency %f", value);
}

// "%d,%s" over and over, the token of one scan being the text of the next.
// The rest is kept as a range of the line, [rest, end), since a token ends
// at white space where the line goes on; once cut there, every later token
// ends at the same place, so the line is walked once. An index of ten digits
// or more goes to sscanf, which stores what the C library stores for an overflow.
int ScanIndexLine(const char* line, int32_t* indices, uint32_t t, uint32_t capacity) {
    const char* rest = line;
    const char* end = line + std::strlen(line);
    bool cut = false;
    for (uint32_t c = 0; rest[0] != '-'; ++c) {
        const char* p = rest;
        int value = 0;
        const NumberScan number = ScanPlainInt(&p, end, &value);
        if (number == NumberScan::NoNumber) break;
        if (number == NumberScan::Unsure) p = ScanIntBySscanf(rest, end, &value);
        if (t < capacity) indices[3 * t + c % 3] = value;
        if (p == end || *p != ',') break;
        for (++p; p < end && IsScanSpace(*p); ++p) {
        }
        if (p == end) break;
        rest = p;
        if (!cut) {
            while (p < end && !IsScanSpace(*p)) ++p;
            end = p;
            cut = true;
        }
    }
    return std::memchr(rest, ']', static_cast<size_t>(end - rest)) != nullptr;
}
