#pragma once

#include <cstdio>

// The state line printed after timer event `tick`.
void PrintTrace(FILE* out, int tick);
