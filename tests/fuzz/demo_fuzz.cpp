// Reads each input as a demo, as the programs and the replay tool do before
// a game: every input must end, with a demo or a one-line reason, without a
// fault and without taking memory beyond the reader's own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/demo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::tmpfile();
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::rewind(file);
    DemoReader reader;
    DemoSettings settings;
    char error[kDemoErrorSize] = "";
    if (LooksLikeDemo(file) && OpenDemo(file, &reader, &settings, error)) {
        DemoItem item;
        while (ReadDemoItem(&reader, &item, error) && item.kind != DemoItemKind::End) {
            // Every run of ticks stops at its checkpoint.
            if (reader.ticks > reader.checkpointDue) std::abort();
        }
    }
    if (std::strlen(error) >= kDemoErrorSize || std::strchr(error, '\n')) std::abort();
    std::fclose(file);
    return 0;
}
