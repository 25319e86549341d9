// The converter as a modeller runs it: quibo-model convert IN OUT, its
// textures, its refusals to write over anything not its own, and its errors
// by file, line and reason.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/vrml_files.h"
#include "texture/texture.h"
#include "vrml/vrml.h"

namespace {

class ModelToolTest : public ModelFileTest {
protected:
    // The tool's exit code, its stderr in stderr.txt.
    static int Run(const std::string& arguments) {
        const std::string command = std::string("timeout 60 '") + QUIBO_MODEL_TOOL + "' " + arguments + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

const char kBox[] =
    "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "usemtl wood\nf 1/1 2/2 3/3 4/4\n";

}  // namespace

// An OBJ with its MTL and a PNG texture becomes a model the game reads whole,
// its texture a 24-bit BMP beside it that the game's reader takes, pixel for
// pixel the PNG's.
TEST_F(ModelToolTest, AnObjWithItsTextureBecomesTheGamesModel) {
    WriteFile("box.obj", kBox);
    WriteFile("box.mtl", "newmtl wood\nKd 0.5 0.25 1\nmap_Kd Wood.png\n");
    ASSERT_EQ(std::system("/usr/bin/convert -size 4x2 xc:red xc:blue -append -flip PNG24:Wood.png"), 0);
    ASSERT_EQ(std::system("mkdir out"), 0);
    ASSERT_EQ(Run("convert box.obj out/Robot.wrl"), 0) << ReadFile("stderr.txt");
    EXPECT_EQ(ReadFile("stdout.txt"), "out/Robot.wrl: 4 points, 2 triangles in 1 face set, 1 texture\n  out/robot-wood.bmp\n");
    ASSERT_EQ(chdir("out"), 0);
    VRMLFailure failure;
    ASSERT_EQ(VRMLLoad(&model, "Robot.wrl", &failure), 1) << failure.reason;
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(model.objectCount, 1u);
    EXPECT_STREQ(model.objects[0].textureName, "robot-wood.bmp");
    EXPECT_EQ(model.objects[0].diffuse[0], 0.5f);
    EXPECT_EQ(model.objects[0].diffuse[2], 1.0f);
    EXPECT_EQ(texFailures.count, 0) << texFailures.kept[0].reason;
    EXPECT_EQ(bmpWidth, 4u);
    EXPECT_EQ(bmpHeight, 4u);
    // The BMP's pixels, bottom row first, as ImageMagick reads the PNG.
    ASSERT_EQ(std::system("/usr/bin/convert Wood.png -flip -depth 8 rgb:wood.rgb && /usr/bin/convert out/robot-wood.bmp -flip -depth 8 rgb:bmp.rgb"), 0);
    EXPECT_EQ(ReadFile("bmp.rgb"), ReadFile("wood.rgb"));
}

// Never over an input, never over a file it did not write; over its own
// output, yes: the modeller converts again after a change.
TEST_F(ModelToolTest, WritesOverNothingButItsOwnOutput) {
    WriteFile("box.obj", kBox);
    WriteFile("box.mtl", "newmtl wood\nKd 1 1 1\n");
    WriteFile("mine.wrl", "a model of my own\n");
    EXPECT_EQ(Run("convert box.obj box.obj"), 1);
    EXPECT_EQ(ReadFile("stderr.txt"),
              "quibo-model: box.obj: it is an input of this conversion; the converter never writes over its input\n");
    EXPECT_EQ(ReadFile("box.obj"), kBox);
    EXPECT_EQ(Run("convert box.obj box.mtl"), 1);
    EXPECT_EQ(ReadFile("box.mtl"), "newmtl wood\nKd 1 1 1\n");
    EXPECT_EQ(Run("convert box.obj mine.wrl"), 1);
    EXPECT_EQ(ReadFile("stderr.txt"), "quibo-model: mine.wrl: it is there already and quibo-model did not write it; "
                                      "move it away or name another file\n");
    EXPECT_EQ(ReadFile("mine.wrl"), "a model of my own\n");
    ASSERT_EQ(Run("convert box.obj robot.wrl"), 0);
    const std::string first = ReadFile("robot.wrl");
    WriteFile("box.obj", std::string(kBox) + "f 1 3 4\n");
    ASSERT_EQ(Run("convert box.obj robot.wrl"), 0) << ReadFile("stderr.txt");
    EXPECT_NE(ReadFile("robot.wrl"), first);
    // A converted file is an input like any other.
    EXPECT_EQ(Run("convert robot.wrl robot.wrl"), 1);
    EXPECT_EQ(Run("convert"), 2);
}

// Each error names the file, the line and the reason, in one line.
TEST_F(ModelToolTest, ErrorsNameTheFileTheLineAndTheReason) {
    const struct {
        const char* file;
        const char* text;
        const char* error;
    } cases[] = {
        {"open.wrl", "#VRML V1.0 ascii\nSeparator {\n  Cube { }\n",
         "quibo-model: open.wrl:4: the node Separator of line 2 is never closed (no \"}\")\n"},
        {"index.wrl", "#VRML V1.0 ascii\nCoordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\nIndexedFaceSet {\n coordIndex [ 0, 1, 3 ] }\n",
         "quibo-model: index.wrl:4: coordIndex entry 2 (3) is not one of the 3 points\n"},
        {"use.wrl", "#VRML V1.0 ascii\n\n\nUSE Body\n", "quibo-model: use.wrl:4: USE Body names no node defined before it\n"},
        {"two.wrl", "#VRML V2.0 utf8\nShape { }\n",
         "quibo-model: two.wrl:1: a VRML 2.0 file; the converter reads VRML 1.0 and OBJ: export one of those\n"},
        {"face.obj", "v 0 0 0\nv 1 0 0\n\nf 1 2 3\n", "quibo-model: face.obj:4: the corner 3 names no point of the 2 before it\n"},
        {"number.obj", "v 0 0 zero\n", "quibo-model: number.obj:1: a v line needs three numbers\n"},
        {"material.obj", "mtllib bad.mtl\n", "quibo-model: bad.mtl:2: Kd needs three numbers\n"},
        {"texture.obj", "mtllib tex.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl t\nf 1 2 3\n",
         "quibo-model: texture.obj:3: its texture missing.png: cannot open it (No such file or directory)\n"},
        {"empty.wrl", "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [ 0 0 0 ] } }\n",
         "quibo-model: empty.wrl: no face in it: the game draws faces only\n"},
    };
    WriteFile("bad.mtl", "newmtl m\nKd 1 one\n");
    WriteFile("tex.mtl", "newmtl t\n\nmap_Kd missing.png\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(c.file, c.text);
        EXPECT_EQ(Run(std::string("convert ") + c.file + " out.wrl"), 1);
        EXPECT_EQ(ReadFile("stderr.txt"), c.error);
    }
}

// A texture's file name never holds a word the game's reader searches its
// lines for: such a name would be taken for a face set or a list.
TEST_F(ModelToolTest, TextureNamesHoldNoWordOfTheGamesLayout) {
    WriteFile("box.obj", kBox);
    WriteFile("box.mtl", "newmtl wood\nmap_Kd IndexedFaceSet.png\n");
    ASSERT_EQ(std::system("/usr/bin/convert -size 2x2 xc:red PNG24:IndexedFaceSet.png"), 0);
    ASSERT_EQ(Run("convert box.obj Normal.wrl"), 0) << ReadFile("stderr.txt");
    EXPECT_EQ(ReadFile("stdout.txt"), "Normal.wrl: 4 points, 2 triangles in 1 face set, 1 texture\n  model-image.bmp\n");
    VRMLFailure failure;
    ASSERT_EQ(VRMLLoad(&model, "Normal.wrl", &failure), 1) << failure.reason;
    ASSERT_EQ(model.objectCount, 1u);
    EXPECT_STREQ(model.objects[0].textureName, "model-image.bmp");
    EXPECT_EQ(texFailures.count, 0);
}
