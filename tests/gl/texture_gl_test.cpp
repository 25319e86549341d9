// The texture table on a real GL context: what LoadBMP hands on, which slot
// each load fills, and what each upload leaves in the texture objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gl/gl.h"
#include "tests/support/gl_test.h"
#include "tests/support/bmp_file.h"
#include "texture/texture.h"

namespace {

// A texture image read back from GL: packed RGB rows, width * height * 3 bytes. A texture that was
// given no picture comes back with width 0 and rgb empty.
struct TexImage {
    GLint width = 0;
    GLint height = 0;
    std::vector<unsigned char> rgb;
};

// Level 0 of texture `name` as GL holds it.
TexImage ReadTexture(GLuint name) {
    TexImage image;
    // The texture stays bound afterwards, so a test of the binding has to query it before it reads
    // a picture back.
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
    if (!image.rgb.empty()) {
        // Rows of RGB bytes need not end on a multiple of 4: a 2-pixel row has 6 bytes, which
        // alignment 4 would space 8 apart and so run past the buffer. The 4 put back is GL's
        // default, not the caller's value.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    return image;
}

// The picture rescaled the way the table must rescale it: packed rows.
std::vector<unsigned char> Rescaled(const std::vector<unsigned char>& rgb, GLint w, GLint h, GLint newW,
                                    GLint newH) {
    std::vector<unsigned char> out(size_t(newW) * size_t(newH) * 3);
    // GLU obeys these alignments for source and result, so both are 1 while it runs. They end at 4
    // whatever they were before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    EXPECT_EQ(gluScaleImage(GL_RGB, w, h, GL_UNSIGNED_BYTE, rgb.data(), newW, newH, GL_UNSIGNED_BYTE, out.data()),
              0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return out;
}

// A copy of the slot's image, empty when it has none. The table keeps one size for all slots, that
// of the last good load, so the copy is right only while that size is the slot's own.
std::vector<unsigned char> SlotImage(int slot) {
    const unsigned char* image = texTable.texImages[slot];
    if (!image) return {};
    return std::vector<unsigned char>(image, image + size_t(texTable.texWidth) * size_t(texTable.texHeight) * 3);
}

BmpFile Sized(uint32_t width, int32_t height) {
    BmpFile f;
    f.width = width;
    f.height = height;
    return f;
}

// The caller's pixel-store alignments, as a rescale must leave them.
void ExpectAlignments(GLint pack, GLint unpack) {
    GLint value = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &value);
    EXPECT_EQ(value, pack);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, unpack);
}

}  // namespace

// Gives each test an empty table of 100 slots, with TexLoad starting at slot 1. The table,
// bmpWidth and bmpHeight are globals, and texture objects can outlive a test, so state is reset at
// both ends.
class TextureTableTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        texTable = TextureTable{};
        bmpWidth = 0;
        bmpHeight = 0;
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        TexInit(100);
    }
    void TearDown() override {
        // The error flag is read before the cleanup so that it speaks for the test's own GL calls.
        // TexFree has to come before the reset, which drops the table's image pointers.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        TexFree();
        texTable = TextureTable{};
        // Slots bind their numbers, which need not be the generated names
        // TexFree deletes; the next test must not see their pictures.
        GLuint slots[101];
        for (GLuint k = 0; k < 101; ++k) slots[k] = k;
        // GL passes over 0 and names that were never made, so the whole range can go in. It
        // includes 100 because FullTableLoadsNothingMore binds that name while reading it back.
        glDeleteTextures(101, slots);
    }
};

// BMP stores a pixel as blue, green, red, here after 54 bytes of headers, so 10 20 30 in the file
// must arrive as 30 20 10. Both sides are powers of two already, so the pixels can be compared
// without a rescale.
TEST_F(TextureTableTest, HandsOnEveryPixelAsRGB) {
    std::vector<unsigned char> bytes = BmpBytes(Sized(64, 32));
    bytes[54] = 0x10;
    bytes[55] = 0x20;
    bytes[56] = 0x30;
    const std::string path = TestFilePath("64x32.bmp");
    WriteBytes(path, bytes);
    std::vector<unsigned char> expected = TestPicture(64, 32);
    expected[0] = 0x30;
    expected[1] = 0x20;
    expected[2] = 0x10;

    // The result is the next slot, not the one filled: the first load fills slot 1 and returns 2.
    // Other tests take 1 off to find the slot.
    EXPECT_EQ(TexLoad(path.c_str()), 2);
    EXPECT_EQ(bmpWidth, 64u);
    EXPECT_EQ(bmpHeight, 32u);
    EXPECT_EQ(texTable.texWidth, 64);
    EXPECT_EQ(texTable.texHeight, 32);
    ASSERT_EQ(expected.size(), 6144u);
    EXPECT_EQ(SlotImage(1), expected);
    const TexImage uploaded = ReadTexture(1);
    EXPECT_EQ(uploaded.width, 64);
    EXPECT_EQ(uploaded.height, 32);
    EXPECT_EQ(uploaded.rgb, expected);
}

namespace {

// The picture as ImageMagick decodes the file, bottom row first as the
// reader hands it on; empty when it cannot.
std::vector<unsigned char> ReferenceDecode(const std::string& path, uint32_t width, uint32_t height) {
    const std::string command = "/usr/bin/convert 'bmp:" + path + "' -depth 8 rgb:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    // One byte more than the picture needs, so that output too long is noticed as well as output
    // too short: 4 by 2 pixels get room for 25 bytes, and exactly 24 are accepted.
    std::vector<unsigned char> topFirst(size_t(width) * height * 3 + 1);
    const size_t got = std::fread(topFirst.data(), 1, topFirst.size(), pipe);
    if (pclose(pipe) != 0 || got != topFirst.size() - 1) return {};
    std::vector<unsigned char> rgb;
    const size_t row = size_t(width) * 3;
    // The decoder writes the top row first, so the rows are appended from the last to the first.
    // Testing y before the decrement lets the unsigned counter reach row 0 without wrapping inside
    // the body.
    for (uint32_t y = height; y-- > 0;) rgb.insert(rgb.end(), topFirst.begin() + y * row, topFirst.begin() + (y + 1) * row);
    return rgb;
}

BmpFile Headed(uint32_t headerSize, uint32_t width, int32_t height) {
    BmpFile f;
    f.headerSize = headerSize;
    f.width = width;
    f.height = height;
    // The pixels follow straight after the 14-byte file header and the info header: 14 + 40 gives
    // 54, 14 + 12 gives 26.
    f.offset = 14 + headerSize;
    return f;
}

// The header size is part of the case because the same number means different things under
// different headers: 4 is JPEG with 108 bytes but RLE24 with the 64-byte OS/2 header.
BmpFile Compressed(uint32_t headerSize, uint32_t compression) {
    BmpFile f = Headed(headerSize, 4, 2);
    f.compression = compression;
    return f;
}

BmpFile Masked(uint32_t headerSize, uint32_t width, uint32_t red, uint32_t green, uint32_t blue) {
    BmpFile f = Headed(headerSize, width, 3);
    f.compression = 3;
    f.masked = true;
    // A 40-byte header has no room for the masks, so they follow it as three 4-byte values and
    // move the pixels from 54 to 66. The longer headers used here hold them inside.
    if (headerSize == 40) f.offset += 12;
    f.masks[0] = red;
    f.masks[1] = green;
    f.masks[2] = blue;
    return f;
}

BmpFile Signed(char first, char second) {
    BmpFile f = Headed(40, 4, 2);
    f.signature[0] = first;
    f.signature[1] = second;
    return f;
}

}  // namespace

// Every kind of header an image tool writes for a 24-bit picture: taken
// with the pixels a reference decoder reads from the same file, or refused
// with the reason the player is told. The table is printed as it runs.
TEST_F(TextureTableTest, HeaderKindsTakenAsAReferenceDecodesThemOrRefused) {
    const char kCompressed[] = "compressed BMP images are not read (this one is ";
    const struct {
        const char* what;
        BmpFile file;
        const char* refusal;  // null: taken
    } cases[] = {
        {"40-byte header", Headed(40, 4, 2), nullptr},
        {"12-byte header, width 5", Headed(12, 5, 3), nullptr},
        {"12-byte header, width 1", Headed(12, 1, 2), nullptr},
        {"12-byte header, width 2", Headed(12, 2, 2), nullptr},
        {"12-byte header, width 3", Headed(12, 3, 2), nullptr},
        {"52-byte header", Headed(52, 3, 2), nullptr},
        {"56-byte header", Headed(56, 3, 2), nullptr},
        {"64-byte OS/2 header", Headed(64, 3, 2), nullptr},
        {"108-byte header", Headed(108, 5, 2), nullptr},
        {"124-byte header", Headed(124, 5, 2), nullptr},
        {"top-down, width 3", Headed(40, 3, -3), nullptr},
        {"top-down, 124-byte header", Headed(124, 6, -2), nullptr},
        {"row padding 0 (width 4)", Headed(40, 4, 3), nullptr},
        {"row padding 3 (width 5)", Headed(40, 5, 3), nullptr},
        {"row padding 2 (width 6)", Headed(40, 6, 3), nullptr},
        {"row padding 1 (width 7)", Headed(40, 7, 3), nullptr},
        {"bit fields, plain masks, 40-byte header", Masked(40, 5, 0xFF0000u, 0xFF00u, 0xFFu), nullptr},
        {"bit fields, plain masks, 108-byte header", Masked(108, 3, 0xFF0000u, 0xFF00u, 0xFFu), nullptr},
        {"bit fields, red and blue swapped", Masked(40, 4, 0xFFu, 0xFF00u, 0xFF0000u),
         "colour masks other than 8 bits each in order are not read; save it uncompressed"},
        {"bit fields, 5-6-5 masks", Masked(56, 4, 0xF800u, 0x7E0u, 0x1Fu),
         "colour masks other than 8 bits each in order are not read; save it uncompressed"},
        {"RLE8", Compressed(40, 1), "RLE8"},
        {"RLE4", Compressed(40, 2), "RLE4"},
        {"JPEG", Compressed(108, 4), "JPEG"},
        {"PNG", Compressed(124, 5), "PNG"},
        {"bit fields with alpha", Compressed(56, 6), "bit fields with alpha"},
        {"OS/2 Huffman", Compressed(64, 3), "Huffman"},
        {"OS/2 RLE24", Compressed(64, 4), "RLE24"},
        {"compression 9", Compressed(40, 9), "compressed BMP images are not read (compression 9); save it uncompressed"},
        {"signature XY", Signed('X', 'Y'), "not a BMP image (it does not begin with \"BM\")"},
        {"signature BA (an OS/2 bitmap array)", Signed('B', 'A'), "not a BMP image (it does not begin with \"BM\")"},
        {"signature zero", Signed(0, 0), "not a BMP image (it does not begin with \"BM\")"},
        {"16-byte OS/2 header", Headed(16, 4, 2), "not a BMP header the reader knows (16 bytes)"},
        {"negative width -3", Headed(40, uint32_t(-3), 2), "a negative width"},
        {"negative width, 124-byte header", Headed(124, 0x80000000u, 2), "a negative width"},
        {"negative height -4 (top-down)", Headed(40, 2, -4), nullptr},
    };
    // And an image as ImageMagick compresses it: 8 bits a pixel, run-length
    // coded (it writes no RLE4).
    const struct {
        const char* what;
        const char* options;
        const char* kind;
    } written[] = {{"ImageMagick's RLE8", "-colors 200 -compress RLE", "RLE8"}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.what);
        const std::string path = TestFilePath("compressed.bmp");
        const std::string command = std::string("/usr/bin/convert -size 16x8 gradient:red-blue ") + w.options +
                                    " -type Palette 'bmp3:" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_EQ(LoadBMP(path.c_str(), 1), 0);
        std::printf("| %-42s | %s |\n", w.what, bmpFailure);
        EXPECT_EQ(std::string(bmpFailure), kCompressed + std::string(w.kind) + "); save it uncompressed");
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused file's pixels are never read: a negative width has none.
        const std::string path = WriteBmp("kind", c.file, c.refusal ? 0 : -1);
        // Cleared so that a refusal which sets no reason cannot pass on the text of the case
        // before.
        bmpFailure[0] = '\0';
        const int slot = texTable.nextTexSlot;
        const int taken = LoadBMP(path.c_str(), slot);
        std::printf("| %-42s | %s |\n", c.what, taken ? "taken, pixels equal to ImageMagick's" : bmpFailure);
        if (c.refusal) {
            EXPECT_EQ(taken, 0);
            // A compression kind alone stands for the whole refusal that names it.
            const std::string reason = bmpFailure;
            EXPECT_TRUE(reason == c.refusal || reason == kCompressed + std::string(c.refusal) + "); save it uncompressed")
                << reason;
            continue;
        }
        ASSERT_EQ(taken, 1);
        // Negating as unsigned is defined for every height: -3 converts to 4294967293, and 0 minus
        // that wraps to 3.
        const uint32_t height = c.file.height < 0 ? 0u - uint32_t(c.file.height) : uint32_t(c.file.height);
        EXPECT_EQ(bmpWidth, c.file.width);
        EXPECT_EQ(bmpHeight, height);
        const std::vector<unsigned char> reference = ReferenceDecode(path, c.file.width, height);
        // The test picture is checked against ImageMagick before the loaded slot is, so a fault in
        // the picture or the written file shows here. A decode that failed is empty and stops here
        // too, and as an ASSERT it ends the whole table, not just this case.
        ASSERT_EQ(reference, TestPicture(c.file.width, height)) << "ImageMagick reads it otherwise";
        // The function gives an exponent, which the shift turns into a side: width 3 gives 2, so
        // the side is 4.
        const GLint texWidth = 1 << TexPow2Exponent(c.file.width, 256);
        const GLint texHeight = 1 << TexPow2Exponent(height, 256);
        EXPECT_EQ(SlotImage(slot), Rescaled(reference, GLint(c.file.width), GLint(height), texWidth, texHeight));
    }
}

// Both textures are read after the second load, which also shows that filling slot 2 leaves slot 1
// as it was. Slot 0 is never handed out here.
TEST_F(TextureTableTest, LoadsTakeSlotsInOrder) {
    const std::string first = WriteBmp("first", Sized(4, 4));
    const std::string second = WriteBmp("second", Sized(2, 8));
    EXPECT_EQ(TexLoad(first.c_str()), 2);
    EXPECT_EQ(TexLoad(second.c_str()), 3);
    EXPECT_EQ(ReadTexture(1).rgb, TestPicture(4, 4));
    const TexImage slot2 = ReadTexture(2);
    EXPECT_EQ(slot2.width, 2);
    EXPECT_EQ(slot2.height, 8);
    EXPECT_EQ(slot2.rgb, TestPicture(2, 8));
    EXPECT_EQ(texTable.texImages[0], nullptr);
}

// The load into slot 99 returns 100, and so does every later one. The extra picture is 2 by 2
// where the others are 1 by 1, so bmpWidth still at 1 shows that it was not taken.
TEST_F(TextureTableTest, FullTableLoadsNothingMore) {
    const std::string pixel = WriteBmp("pixel", Sized(1, 1));
    for (int slot = 1; slot <= 99; ++slot) ASSERT_EQ(TexLoad(pixel.c_str()), slot + 1);
    for (int slot = 1; slot <= 99; ++slot) EXPECT_NE(texTable.texImages[slot], nullptr) << slot;
    const std::string other = WriteBmp("other", Sized(2, 2));
    EXPECT_EQ(TexLoad(other.c_str()), 100);
    EXPECT_EQ(TexLoad(other.c_str()), 100);
    EXPECT_EQ(texTable.nextTexSlot, 100);
    EXPECT_EQ(bmpWidth, 1u);
    EXPECT_EQ(ReadTexture(100).width, 0);
}

// A failed load still uses up its slot: the missing file takes 1, the good one 2, the palette one
// 3. The table's size stays that of the last good load, at first the starting 256 by 256, then 64
// by 32.
TEST_F(TextureTableTest, FailedLoadAdvancesAndKeepsLastGoodSize) {
    const std::string missing = TestFilePath("missing.bmp");
    EXPECT_EQ(TexLoad(missing.c_str()), 2);
    EXPECT_EQ(texTable.texWidth, 256);
    EXPECT_EQ(texTable.texHeight, 256);
    EXPECT_EQ(texTable.texImages[1], nullptr);
    // The slot is still bound with its filters, but holds no picture.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 1);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(ReadTexture(1).width, 0);

    EXPECT_EQ(TexLoad(WriteBmp("good", Sized(64, 32)).c_str()), 3);
    BmpFile palette = Sized(16, 16);
    palette.bitCount = 8;
    EXPECT_EQ(TexLoad(WriteBmp("palette", palette).c_str()), 4);
    EXPECT_EQ(texTable.texWidth, 64);
    EXPECT_EQ(texTable.texHeight, 32);
    EXPECT_EQ(texTable.texImages[3], nullptr);
}

// Each load that leaves its slot without a new image is recorded in order,
// with its slot, file and reason; good loads are not, and TexInit starts afresh.
TEST_F(TextureTableTest, FailedLoadsAreRecordedInOrder) {
    const std::string missing = TestFilePath("missing.bmp");
    BmpFile palette = Sized(16, 16);
    palette.bitCount = 8;
    const std::string refused = WriteBmp("palette", palette);
    TexLoad(missing.c_str());
    TexLoad(WriteBmp("good", Sized(4, 4)).c_str());
    // TexLoadAt leaves nextTexSlot alone, so after the failure in slot 1 and the good load in slot
    // 2, the loop further down starts at slot 3.
    TexLoadAt(refused.c_str(), 7);
    ASSERT_EQ(texFailures.count, 2);
    const struct {
        int slot;
        std::string path;
        const char* reason;
    } wanted[] = {{1, missing, "No such file or directory"}, {7, refused, "not a 24-bit BMP image"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(texFailures.kept[i].slot, wanted[i].slot) << i;
        EXPECT_EQ(texFailures.kept[i].path, wanted[i].path) << i;
        EXPECT_STREQ(texFailures.kept[i].reason, wanted[i].reason) << i;
    }
    // Past the records kept, failures are only counted.
    for (int i = 0; i < kTexFailuresKept; ++i) TexLoad(missing.c_str());
    EXPECT_EQ(texFailures.count, 2 + kTexFailuresKept);
    // The loop's first failure is record 2, from slot 3, so from there on record i holds slot i +
    // 1. The last two failures find no room and must not overwrite the last record.
    EXPECT_EQ(texFailures.kept[kTexFailuresKept - 1].slot, kTexFailuresKept);
    TexFree();
    TexInit(100);
    EXPECT_EQ(texFailures.count, 0);
}

// Each side is fitted on its own: 100 by 60 becomes 128 by 64, and 512 is brought down to 256.
TEST_F(TextureTableTest, UploadsAtPowerOfTwoSize) {
    const struct {
        uint32_t width;
        int32_t height;
        GLint texWidth;
        GLint texHeight;
    } cases[] = {{100, 60, 128, 64}, {512, 512, 256, 256}, {256, 256, 256, 256}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        const int slot = TexLoad(WriteBmp("sized", Sized(c.width, c.height)).c_str()) - 1;
        const TexImage uploaded = ReadTexture(GLuint(slot));
        EXPECT_EQ(uploaded.width, c.texWidth) << c.width;
        EXPECT_EQ(uploaded.height, c.texHeight) << c.width;
        const std::vector<unsigned char> picture = TestPicture(c.width, uint32_t(c.height));
        EXPECT_EQ(uploaded.rgb, Rescaled(picture, GLint(c.width), c.height, c.texWidth, c.texHeight)) << c.width;
        // True for 256 by 256 and 1 by 1. The expected pixels above went through GLU as well, so
        // here the upload is also held against the untouched picture.
        if (c.texWidth == GLint(c.width) && c.texHeight == c.height) {
            EXPECT_EQ(uploaded.rgb, picture);
        }
    }
}

// The filter is taken from the table during the load, so it is set first. A new texture object
// starts with a mipmapped minifying filter and GL_LINEAR for magnifying, so the nearest round is
// the one that shows the magnifying filter being set.
TEST_F(TextureTableTest, FilterAppliesToBothDirections) {
    for (GLenum filter : {GLenum(GL_NEAREST), GLenum(GL_LINEAR)}) {
        texTable.texFilter = filter;
        const GLuint slot = GLuint(TexLoad(WriteBmp("filtered", Sized(4, 4)).c_str()) - 1);
        glBindTexture(GL_TEXTURE_2D, slot);
        GLint minFilter = 0;
        GLint magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, GLint(filter));
        EXPECT_EQ(magFilter, GLint(filter));
    }
}

// Varies where the pixels begin, how the rows are padded and which row comes first; each file must
// give the same picture as a plain one of its size.
TEST_F(TextureTableTest, FileLayoutsLoadPixelExact) {
    const struct {
        const char* what;
        uint32_t width;
        int32_t height;
        uint32_t offset;
        size_t trimmed;  // bytes cut from the end of the file
    } cases[] = {
        {"width 3", 3, 4, 54, 0},
        {"width 5", 5, 2, 54, 0},
        {"width 2, padded", 2, 2, 54, 0},
        {"width 1, padded", 1, 4, 54, 0},
        {"top-down", 4, -4, 54, 0},
        {"top-down width 3", 3, -2, 54, 0},
        {"pixels at 138", 4, 2, 138, 0},
        {"pixels at 70, width 5", 5, 4, 70, 0},
        {"offset field 0", 4, 2, 0, 0},
        {"last row unpadded", 5, 2, 54, 1},
    };
    for (const auto& c : cases) {
        BmpFile f = Sized(c.width, c.height);
        f.offset = c.offset;
        std::vector<unsigned char> bytes = BmpBytes(f);
        // A row of 5 pixels is 15 bytes and 1 of padding, so cutting 1 byte from the end takes
        // only the last row's padding. No pixel is lost, and the load must succeed.
        bytes.resize(bytes.size() - c.trimmed);
        // Bytes 10 to 13 of the file give the offset of the pixels. With 0 there, the reader has
        // to find them without it.
        if (c.offset == 0) PutU32(bytes, 10, 0);
        const std::string path = TestFilePath("layout.bmp");
        WriteBytes(path, bytes);
        const uint32_t height = c.height < 0 ? uint32_t(-c.height) : uint32_t(c.height);

        const int slot = TexLoad(path.c_str()) - 1;
        EXPECT_EQ(bmpWidth, c.width) << c.what;
        EXPECT_EQ(bmpHeight, height) << c.what;
        const GLint texWidth = 1 << TexPow2Exponent(c.width, 256);
        const GLint texHeight = 1 << TexPow2Exponent(height, 256);
        const std::vector<unsigned char> expected =
            Rescaled(TestPicture(c.width, height), GLint(c.width), GLint(height), texWidth, texHeight);
        EXPECT_EQ(SlotImage(slot), expected) << c.what;
        const TexImage uploaded = ReadTexture(GLuint(slot));
        EXPECT_EQ(uploaded.width, texWidth) << c.what;
        EXPECT_EQ(uploaded.rgb, expected) << c.what;
    }
}

TEST_F(TextureTableTest, RescaleKeepsCallersPixelStore) {
    // Neither value is GL's default of 4, so a rescale that put back 4 instead of the caller's
    // values would be caught.
    glPixelStorei(GL_PACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    EXPECT_EQ(LoadBMP(WriteBmp("width3", Sized(3, 3)).c_str(), 7), 1);
    // This has to come before Rescaled, which leaves both alignments at 4.
    ExpectAlignments(2, 8);
    EXPECT_EQ(SlotImage(7), Rescaled(TestPicture(3, 3), 3, 3, 4, 4));
}

TEST_F(TextureTableTest, FailedRescaleLeavesSlotWithoutImage) {
    TexLoadAt(WriteBmp("before", Sized(4, 4)).c_str(), 6);
    ASSERT_NE(texTable.texImages[6], nullptr);
    glPixelStorei(GL_PACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    // A width GLU takes as negative makes it refuse before reading a pixel.
    bmpWidth = 0x80000000u;
    bmpHeight = 1;
    const unsigned char pixel[3] = {1, 2, 3};
    // ScaleToPow2 takes the source size from bmpWidth and bmpHeight, so the width set above is
    // enough to make it fail. The slot loses its old image, unlike after a refused file, while the
    // table's size stays 4 by 4.
    EXPECT_EQ(ScaleToPow2(pixel, 6), 0);
    EXPECT_EQ(texTable.texImages[6], nullptr);
    EXPECT_EQ(texTable.texWidth, 4);
    EXPECT_EQ(texTable.texHeight, 4);
    ExpectAlignments(2, 8);
}

// A file cut short must change nothing shared, whether it comes through LoadBMP or TexLoadAt. The
// image pointer itself is compared, not just the pixels, and bmpWidth still at 4 shows that the 8
// in the refused header was not kept.
TEST_F(TextureTableTest, RefusedLoadLeavesSlotAsItWas) {
    TexLoadAt(WriteBmp("kept", Sized(4, 4)).c_str(), 5);
    const unsigned char* image = texTable.texImages[5];
    ASSERT_NE(image, nullptr);
    BmpFile large = Sized(8, 8);
    const std::string truncated = WriteBmp("truncated", large, 3);
    EXPECT_EQ(LoadBMP(truncated.c_str(), 5), 0);
    TexLoadAt(truncated.c_str(), 5);
    EXPECT_EQ(texTable.texImages[5], image);
    EXPECT_EQ(bmpWidth, 4u);
    EXPECT_EQ(SlotImage(5), TestPicture(4, 4));
    const TexImage uploaded = ReadTexture(5);
    EXPECT_EQ(uploaded.width, 4);
    EXPECT_EQ(uploaded.rgb, TestPicture(4, 4));
}

// Both pictures take 48 bytes, 4 * 4 * 3 and 2 * 8 * 3, so the width and height in GL are checked
// along with the pixels. nextTexSlot stays at 1 because the slot was named by the caller.
TEST_F(TextureTableTest, LoadAtReplacesTheSlotsImage) {
    TexLoadAt(WriteBmp("old", Sized(4, 4)).c_str(), 5);
    TexLoadAt(WriteBmp("new", Sized(2, 8)).c_str(), 5);
    EXPECT_EQ(texTable.nextTexSlot, 1);
    EXPECT_EQ(SlotImage(5), TestPicture(2, 8));
    const TexImage uploaded = ReadTexture(5);
    EXPECT_EQ(uploaded.width, 2);
    EXPECT_EQ(uploaded.height, 8);
    EXPECT_EQ(uploaded.rgb, TestPicture(2, 8));
}

// The table is made anew with 101 slots so that slot 100 is within the size asked for, and the
// limit of 99 alone has to stop the load. bmpWidth still at 0 shows that the picture was not
// taken.
TEST_F(TextureTableTest, LoadAtAbove99DoesNothing) {
    TexFree();
    texTable = TextureTable{};
    TexInit(101);
    glBindTexture(GL_TEXTURE_2D, 0);
    TexLoadAt(WriteBmp("beyond", Sized(4, 4)).c_str(), 100);
    EXPECT_EQ(bmpWidth, 0u);
    EXPECT_EQ(texTable.texImages[100], nullptr);
    // Starts at -1 so that a query that wrote nothing cannot pass for texture 0. Texture 0 was
    // bound before the call, so finding it again shows that slot 100 was not left bound.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}
