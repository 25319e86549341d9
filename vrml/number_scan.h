#pragma once

// The numbers of the value and index lines, read as the C library's "%f" and
// "%d" read them, without a formatted scan for the usual plain decimals.

enum class NumberScan {
    Value,     // read; *text points behind it
    NoNumber,  // the scan stops here without a value
    Unsure     // a form the C library must judge (exponent, hex, inf, nan, overflow...)
};

// "%f": white space, then [sign] digits [. digits], ending on a character
// that cannot continue a number; the value is the nearest float, as strtof gives.
NumberScan ScanPlainFloat(const char** text, float* value);

// "%d" within [*text, end): white space, [sign], one to nine digits.
NumberScan ScanPlainInt(const char** text, const char* end, int* value);

inline bool IsScanSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
