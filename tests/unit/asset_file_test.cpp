// The committed pictures and icons as files: the header layout the game's BMP
// reader relies on, textures that tile without a seam, and the icon's four
// sizes shared by the Windows .ico and the Linux desktop's .png files.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadFile(const std::string& relative) {
    std::ifstream in(std::string(QUIBO_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

struct Bmp {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    // Blue, green, red of the pixel in file row `row` (0 = bottom).
    const uint8_t* At(int x, int row) const { return &bytes[54 + (size_t(row) * width + x) * 3]; }
};

Bmp LoadBmp(const std::string& name) {
    Bmp bmp;
    bmp.bytes = ReadFile("data/" + name);
    if (bmp.bytes.size() >= 54) {
        bmp.width = int(U32(bmp.bytes, 18));
        bmp.height = int(U32(bmp.bytes, 22));
    }
    return bmp;
}

struct BmpCase {
    const char* name;
    int width, height;
};

TEST(AssetFiles, ImagesArePacked24BitBmpsWithPixelsAtByte54) {
    const BmpCase cases[] = {
        {"floor.bmp", 256, 256}, {"wall.bmp", 256, 256}, {"flare.bmp", 256, 256}, {"robotface.bmp", 64, 64}};
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bmp bmp = LoadBmp(c.name);
        ASSERT_EQ(bmp.bytes.size(), 54u + size_t(c.width) * c.height * 3);
        EXPECT_EQ(bmp.bytes[0], 'B');
        EXPECT_EQ(bmp.bytes[1], 'M');
        EXPECT_EQ(U32(bmp.bytes, 2), bmp.bytes.size());
        EXPECT_EQ(U32(bmp.bytes, 10), 54u);
        EXPECT_EQ(U32(bmp.bytes, 14), 40u);
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);  // positive: rows bottom-up
        EXPECT_EQ(U16(bmp.bytes, 26), 1u);
        EXPECT_EQ(U16(bmp.bytes, 28), 24u);
        EXPECT_EQ(U32(bmp.bytes, 30), 0u);
    }
}

// Mean colour difference between column a and column b (or rows, when byRow).
double LineDifference(const Bmp& bmp, int a, int b, bool byRow) {
    int length = byRow ? bmp.width : bmp.height;
    double sum = 0;
    for (int i = 0; i < length; ++i) {
        const uint8_t* p = byRow ? bmp.At(i, a) : bmp.At(a, i);
        const uint8_t* q = byRow ? bmp.At(i, b) : bmp.At(b, i);
        for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
    }
    return sum / length;
}

// Where the last column meets the first one as the texture repeats, the step
// is no larger than the sharpest step inside the picture (a mortar or grout
// edge), in both directions.
TEST(AssetFiles, RepeatedTexturesHaveNoSeam) {
    for (const char* name : {"floor.bmp", "wall.bmp"}) {
        SCOPED_TRACE(name);
        Bmp bmp = LoadBmp(name);
        ASSERT_EQ(bmp.width, 256);
        for (bool byRow : {false, true}) {
            int size = byRow ? bmp.height : bmp.width;
            double sharpest = 0;
            for (int i = 0; i + 1 < size; ++i) sharpest = std::max(sharpest, LineDifference(bmp, i, i + 1, byRow));
            EXPECT_GT(sharpest, 0.0);
            EXPECT_LE(LineDifference(bmp, size - 1, 0, byRow), sharpest);
        }
    }
}

TEST(AssetFiles, FlareIsWarmAtItsCentreAndBlackAtItsEdges) {
    Bmp bmp = LoadBmp("flare.bmp");
    ASSERT_EQ(bmp.width, 256);
    for (int i = 0; i < 256; ++i) {
        for (const uint8_t* p : {bmp.At(i, 0), bmp.At(i, 255), bmp.At(0, i), bmp.At(255, i)}) {
            EXPECT_EQ(p[0] | p[1] | p[2], 0) << "edge pixel " << i;
        }
    }
    const uint8_t* centre = bmp.At(128, 128);
    EXPECT_GE(centre[2], 200);         // red
    EXPECT_GE(centre[2], centre[1]);   // red >= green
    EXPECT_GE(centre[1], centre[0]);   // green >= blue
}

struct PngImage {
    int width = 0, height = 0, colourType = -1, bitDepth = 0, paletteSize = 0;
    png_color palette[256] = {};
    std::vector<uint8_t> indices;  // top row first
};

PngImage LoadPalettePng(const std::string& relative) {
    PngImage image;
    std::string path = std::string(QUIBO_SOURCE_DIR) + "/" + relative;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return PngImage{};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = int(png_get_image_width(png, info));
    image.height = int(png_get_image_height(png, info));
    image.colourType = png_get_color_type(png, info);
    image.bitDepth = png_get_bit_depth(png, info);
    png_colorp palette = nullptr;
    if (png_get_PLTE(png, info, &palette, &image.paletteSize)) {
        for (int i = 0; i < image.paletteSize && i < 256; ++i) image.palette[i] = palette[i];
    }
    if (image.colourType == PNG_COLOR_TYPE_PALETTE && image.bitDepth == 8) {
        image.indices.resize(size_t(image.width) * image.height);
        for (int row = 0; row < image.height; ++row) png_read_row(png, &image.indices[size_t(row) * image.width], nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

// The icon's sizes in file order, and where each desktop icon file of that size lies.
struct IconCase {
    uint32_t size;
    const char* png;
};
const IconCase kIcons[] = {
    {16, "res/quibo-16.png"}, {32, "data/quibo.png"}, {48, "res/quibo-48.png"}, {256, "res/quibo-256.png"}};

TEST(AssetFiles, IconHoldsFourSizesOf256ColoursTheLargestAsPng) {
    std::vector<uint8_t> ico = ReadFile("res/quibo.ico");
    ASSERT_GE(ico.size(), 6u + 16 * 4);
    EXPECT_EQ(U16(ico, 0), 0u);
    EXPECT_EQ(U16(ico, 2), 1u);  // icon
    ASSERT_EQ(U16(ico, 4), 4u);
    size_t next = 6 + 16 * 4;
    for (size_t i = 0; i < 4; ++i) {
        const uint32_t size = kIcons[i].size;
        SCOPED_TRACE(size);
        const size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico[entry], size & 0xff);  // 0 stands for 256
        EXPECT_EQ(ico[entry + 1], size & 0xff);
        EXPECT_EQ(ico[entry + 2], 0);  // 256 colours
        EXPECT_EQ(U16(ico, entry + 4), 1u);
        EXPECT_EQ(U16(ico, entry + 6), 8u);
        const size_t bytes = U32(ico, entry + 8), image = U32(ico, entry + 12);
        ASSERT_EQ(image, next);  // packed, in order
        ASSERT_LE(image + bytes, ico.size());
        next = image + bytes;
        const std::vector<uint8_t> stored(ico.begin() + image, ico.begin() + image + bytes);
        if (size == 256) {
            EXPECT_EQ(stored, ReadFile(kIcons[i].png));
            continue;
        }
        const size_t maskRow = (size + 31) / 32 * 4, mask = 40 + 1024 + size * size;
        ASSERT_EQ(bytes, mask + maskRow * size);
        EXPECT_EQ(U32(stored, 0), 40u);
        EXPECT_EQ(U32(stored, 4), size);
        EXPECT_EQ(U32(stored, 8), 2 * size);  // XOR bitmap and AND mask
        EXPECT_EQ(U16(stored, 12), 1u);
        EXPECT_EQ(U16(stored, 14), 8u);
        EXPECT_EQ(U32(stored, 16), 0u);
        for (size_t at = mask; at < bytes; ++at) EXPECT_EQ(stored[at], 0) << "mask byte " << at - mask;
    }
    EXPECT_EQ(next, ico.size());
    const std::vector<uint8_t> png = ReadFile(kIcons[3].png);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GE(png.size(), sizeof signature);
    EXPECT_TRUE(std::equal(signature, signature + sizeof signature, png.begin()));
}

// Each desktop icon is a 256-colour palette PNG of its size; below 256 it
// shows the very pixels of the .ico's image of that size.
TEST(AssetFiles, DesktopIconsShowTheSamePicturesAsTheWindowsIcon) {
    std::vector<uint8_t> ico = ReadFile("res/quibo.ico");
    ASSERT_GE(ico.size(), 6u + 16 * 4);
    for (size_t i = 0; i < 4; ++i) {
        const int size = int(kIcons[i].size);
        SCOPED_TRACE(kIcons[i].png);
        PngImage png = LoadPalettePng(kIcons[i].png);
        ASSERT_EQ(png.width, size);
        ASSERT_EQ(png.height, size);
        EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(png.paletteSize, 256);
        ASSERT_EQ(png.indices.size(), size_t(size) * size);
        int distinct[256] = {};
        int colours = 0;
        for (uint8_t index : png.indices) {
            if (!distinct[index]++) ++colours;
        }
        EXPECT_GE(colours, 8);  // a picture, not a flat square
        if (size == 256) continue;  // stored as this very file
        const size_t palette = U32(ico, 6 + 16 * i + 12) + 40, pixels = palette + 1024;
        ASSERT_LE(pixels + size_t(size) * size, ico.size());
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                uint8_t icoIndex = ico[pixels + size_t(size - 1 - y) * size + x];  // bottom row first
                uint8_t pngIndex = png.indices[size_t(y) * size + x];
                const uint8_t* bgr = &ico[palette + size_t(icoIndex) * 4];
                const png_color& rgb = png.palette[pngIndex];
                EXPECT_EQ(bgr[2], rgb.red) << x << "," << y;
                EXPECT_EQ(bgr[1], rgb.green) << x << "," << y;
                EXPECT_EQ(bgr[0], rgb.blue) << x << "," << y;
            }
        }
    }
}

}  // namespace
