// Reads each input as a demo, as the programs and the replay tool do before
// a game, as the recorder reads a file it may replace, and as a replay
// script: every input must end, with a demo or a one-line reason, without a
// fault and without taking memory beyond the reader's own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo/demo.h"
#include "demo/script.h"

namespace {

void CheckError(const char* error) {
    if (std::strlen(error) >= kDemoErrorSize || std::strchr(error, '\n')) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::tmpfile();
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::rewind(file);
    DemoReader reader;
    DemoSettings settings;
    char error[kDemoErrorSize] = "";
    int whole = 0;
    if (LooksLikeDemo(file) && OpenDemo(file, &reader, &settings, error)) {
        whole = 1;
        DemoItem item;
        while (ReadDemoItem(&reader, &item, error) && item.kind != DemoItemKind::End) {
            // Every run of ticks stops at its checkpoint.
            if (reader.ticks > reader.checkpointDue) std::abort();
        }
    }
    CheckError(error);
    // A demo that reads whole has a header the recorder takes for one.
    std::rewind(file);
    if (HasDemoHeader(file) < whole) std::abort();
    std::rewind(file);
    ScriptReader script;
    script.stream = file;
    DemoCommand command;
    error[0] = '\0';
    while (ReadScriptCommand(&script, &command, error) > 0) {
        if (command.event == DemoEvent::Tick && command.value < 1) std::abort();
    }
    CheckError(error);
    std::fclose(file);
    return 0;
}
