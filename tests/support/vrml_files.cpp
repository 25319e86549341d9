/*
 * Gives model-loading tests a private working directory with a text model and a small bitmap in
 * it. SetUp enters the directory, resets the global texture table and writes the bitmap; a test
 * then passes text to LoadText, which saves it and parses it into the fixture's model. File names
 * are relative, so they land in the scratch directory only between ScratchEnter and ScratchLeave.
 */
#include "tests/support/vrml_files.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "texture/texture.h"
#include "vrml/vrml.h"

std::vector<std::string> ExampleLines() {
    return {
        "#VRML V1.0 ascii",
        "Separator {",
        "ShapeHints {",
        "vertexOrdering COUNTERCLOCKWISE",
        "}",
        "Coordinate3 {",
        "point [",
        "0 0 0,",
        "1 0 0,",
        "0 1 0",
        "]",
        "}",
        "Normal {",
        "vector [",
        "0 0 1",
        "]",
        "}",
        "TextureCoordinate2 {",
        "point [",
        "0 0,",
        "1 0,",
        "0 1",
        "]",
        "}",
        "Separator {",
        "Texture2 {",
        "filename \"Tex.bmp\"",
        "}",
        "Material {",
        "diffuseColor 0.8 0.8 0.8",
        "transparency 0.5",
        "}",
        "  IndexedFaceSet {",
        "coordIndex [",
        "0, 1, 2, -1,",
        "]",
        "normalIndex [",
        "0, 0, 0, -1,",
        "]",
        "textureCoordIndex [",
        "0, 1, 2, -1,",
        "]",
        "}",
        "}",
        "}",
    };
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing first flushes the buffer, so a write that fails late still shows in the stream's
    // state.
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {

// Low byte first, as BMP fields are stored: 70 becomes 46 00 00 00 in hex.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

}  // namespace

void WriteSmallBmp(const std::string& path) {
    const uint32_t rowBytes = 8;  // two pixels of 3 bytes, padded to 4
    std::string bmp = "BM";
    // File size: 54 header bytes plus two rows of 8, so 70.
    Put32(bmp, 54 + 2 * rowBytes);
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, 2);
    Put32(bmp, 2);
    Put16(bmp, 1);
    Put16(bmp, 24);
    for (int i = 0; i < 6; ++i) Put32(bmp, 0);
    // The explicit length keeps the two zero padding bytes, where a plain C string would end.
    // Pixels are blue, green, red.
    const std::string row("\x10\x20\xF0\x40\x50\x60\x00\x00", rowBytes);
    bmp += row + row;
    WriteFile(path, bmp);
}

ScratchDir ScratchEnter() {
    ScratchDir dir;
    dir.previous = std::filesystem::current_path().string();
    dir.dir = std::make_unique<TempDir>("quibo-vrml-");
    // On failure path stays empty, which tells SetUp to stop and ScratchLeave to do nothing.
    if (dir.dir->path.empty() || chdir(dir.dir->path.c_str()) != 0) {
        ADD_FAILURE() << "no scratch directory of the test's own";
        return dir;
    }
    dir.path = dir.dir->path;
    return dir;
}

void ScratchLeave(ScratchDir& dir) {
    if (dir.path.empty()) return;
    // Step out before the reset below, so the directory is not the current one when its owner is
    // destroyed.
    if (chdir(dir.previous.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << dir.previous;
    dir.dir.reset();
    dir.path.clear();
}

void ResetTextures() {
    // Must run while the table still holds its old entries; the next line overwrites them.
    TexFree();
    texTable = TextureTable{};
    TexInit(100);
}

void ModelFileTest::SetUp() {
    GLTest::SetUp();
    dir = ScratchEnter();
    ASSERT_FALSE(dir.path.empty());
    ResetTextures();
    WriteSmallBmp("tex.bmp");
}

void ModelFileTest::TearDown() {
    VRMLFree(&model);
    ScratchLeave(dir);
}

void ModelFileTest::LoadText(const std::string& text) {
    WriteFile("model.wrl", text);
    VRMLFailure failure;
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_EQ(VRMLLoad(&model, "model.wrl", &failure), 1) << failure.reason;
}
