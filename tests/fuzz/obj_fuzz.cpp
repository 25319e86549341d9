// The converter's OBJ reader on any bytes, the same bytes as every MTL file
// the input names; what it takes, converted, must read whole in the game's
// reader. And the MTL reader on the bytes alone.
#include <cstdint>
#include <string>

#include "tests/fuzz/convert_fuzz.h"

namespace {

const std::string* input = nullptr;

int SameBytes(const std::string&, std::string* text, ConvError*) {
    *text = *input;
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    input = &text;
    ConvModel model;
    ConvError error;
    if (ReadObj("input.obj", text, SameBytes, &model, &error) && model.triangles > 0) CheckConverted(model);
    std::vector<ObjMaterial> materials;
    ReadMtl("input.mtl", text, &materials, &error);
    return 0;
}
