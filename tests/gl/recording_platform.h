#pragma once

#include <string>
#include <vector>

// Every platform call the game events make, in order, as readable lines.
extern std::vector<std::string> platformCalls;
