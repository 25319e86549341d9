#pragma once

#include <cstdint>

// The value scans of the model reader, one per line format, on packed lines
// (at most 254 characters). Each stores what it could read and leaves the rest.

// "%f %f %f%s" into v[0..2].
void ScanTriple(const char* line, float* v);
// "%f %f%s" into v[0..1].
void ScanPair(const char* line, float* v);
// "diffusecolor %f %f %f%s" into rgb[0..2].
void ScanColour(const char* line, float* rgb);
// "transparency %f" into *value.
void ScanTransparency(const char* line, float* value);

// One face line of an index block for triangle t of an array of capacity
// triangles: "%d,%s" repeatedly until the rest begins with '-'. The k-th index
// goes to corner k mod 3; nothing is stored when t is not below capacity.
// Returns 1 when the rest that the scan left holds "]", which ends the block.
int ScanIndexLine(const char* line, int32_t* indices, uint32_t t, uint32_t capacity);
