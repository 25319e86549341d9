// The converter's VRML 1.0 reader on any bytes; what it takes, converted,
// must read whole in the game's reader.
#include <cstdint>
#include <string>

#include "tests/fuzz/convert_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ConvModel model;
    ConvError error;
    if (ReadVrml1("input.wrl", text, &model, &error) && model.triangles > 0) CheckConverted(model);
    return 0;
}
