#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/gl_test.h"
#include "tools/support/temp_dir.h"
#include "vrml/vrml.h"

// Model files for the model library's tests, written into a fresh working
// directory of the test's own.

// The example model: 45 lines, texture "Tex.bmp", one face set.
std::vector<std::string> ExampleLines();
// The lines joined, each ended by a newline.
std::string JoinLines(const std::vector<std::string>& lines);
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
// A 2 x 2 uncompressed 24-bit BMP.
void WriteSmallBmp(const std::string& path);

// A temporary directory of the test's own as its working directory: made and
// changed into by ScratchEnter (path empty when it could not be), left and
// removed by ScratchLeave.
struct ScratchDir {
    std::unique_ptr<TempDir> dir;
    std::string previous;
    std::string path;
};
ScratchDir ScratchEnter();
void ScratchLeave(ScratchDir& dir);

// The texture table as at start-up: empty, 100 slots, slot 1 next.
void ResetTextures();

// A suite that loads model files in a scratch directory with a fresh texture
// table and a small "tex.bmp" at hand; the model is freed after each case.
class ModelFileTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void Load(const std::vector<std::string>& lines) { LoadText(JoinLines(lines)); }
    void LoadText(const std::string& text);

    ScratchDir dir;
    VRMLModel model{};
};
