// The converter's image reader (PNG and every BMP kind) on any bytes: an
// image it takes has all its pixels, and writes as a 24-bit BMP of them.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/model/convert.h"
#include "tools/model/model_write.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    ConvImage image;
    std::string reason;
    if (!DecodeImage(bytes, &image, &reason)) {
        if (reason.empty()) std::abort();
        return 0;
    }
    if (image.width == 0 || image.height == 0 || image.rgb.size() != size_t(image.width) * image.height * 3) std::abort();
    const std::vector<unsigned char> bmp = BmpFile(image);
    if (!ConverterWroteBmp(bmp)) std::abort();
    return 0;
}
