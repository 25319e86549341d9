// The process entry: the runtime calls main, which hands the rest of the
// command line to WinMain. Only the blank separates the program's name from
// the rest; quotes mean nothing here.
#include <windows.h>

#include <cstdlib>

int main() {
    char* rest = GetCommandLineA();
    while (*rest != '\0' && *rest != ' ') ++rest;
    while (*rest == ' ') ++rest;
    std::exit(WinMain(GetModuleHandleA(nullptr), nullptr, rest, SW_SHOWNORMAL));
}
