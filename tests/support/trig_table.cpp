// Prints the hard-case table, one line per case: the Windows build's output
// under Wine must equal the Linux build's bit for bit.
#include <cstdio>

#include "tests/support/trig_cases.h"

int main() {
    for (const TrigCase& c : TrigHardCases()) {
        std::fputs(TrigCaseLine(c).c_str(), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
