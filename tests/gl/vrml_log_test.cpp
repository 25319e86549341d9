/*
 * Loads variants of the example model through the shared fixture, has VRMLLog write its report and
 * compares the file Tessora LOG.txt with the expected text. The report's name is fixed and
 * relative, so a test reads whatever the latest call left in the working directory. Indices into
 * the example lines count from 0 here.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/gl_test.h"
#include "tests/support/vrml_files.h"
#include "texture/texture.h"
#include "vrml/vrml.h"

namespace {

const std::string kStars = std::string(43, '*');

using VRMLLogTest = ModelFileTest;

TEST_F(VRMLLogTest, ExampleReportReadsLineByLine) {
    Load(ExampleLines());
    VRMLLog(&model);
    const std::vector<std::string> expected = {
        "Tessora VRML log file report",
        "Number of vertices : 3",
        "Number of normals : 1",
        "Number of texcoords : 3",
        "Number of objects : 1",
        "",
        kStars,
        "VERTEX LIST",
        "0.000000 0.000000 0.000000",
        "1.000000 0.000000 0.000000",
        "0.000000 1.000000 0.000000",
        "",
        kStars,
        "NORMAL LIST",
        "0.000000 0.000000 1.000000",
        "",
        kStars,
        "TEXTURE COORDINATE LIST",
        "0.000000 0.000000",
        "1.000000 0.000000",
        "0.000000 1.000000",
        "",
        kStars,
        "OBJECT 0",
        "Color (0.800000,0.800000,0.800000)",
        "Texture name tex.bmp",
        "Number of indexed triangles : 1",
        "POINT 0 from Vi(0,1,2), Ni(0,0,0), Ti(0,1,2)",
    };
    EXPECT_EQ(ReadFile("Tessora LOG.txt"), JoinLines(expected));
}

TEST_F(VRMLLogTest, ModelWithoutObjectsEndsWithTheSeparator) {
    std::vector<std::string> lines = ExampleLines();
    // A face set keyword in the first column is not counted as an object, so the report stops
    // after the separator that closes the texture coordinates.
    lines[32] = "IndexedFaceSet {";
    Load(lines);
    VRMLLog(&model);
    const std::string report = ReadFile("Tessora LOG.txt");
    const std::string tail = "0.000000 1.000000\n\n" + kStars + "\n";
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
    EXPECT_NE(report.find("Number of objects : 0\n"), std::string::npos);
}

TEST_F(VRMLLogTest, EmptyTextureNameLeavesTheBlank) {
    std::vector<std::string> lines = ExampleLines();
    lines[26] = "filename \"\"";
    Load(lines);
    VRMLLog(&model);
    EXPECT_NE(ReadFile("Tessora LOG.txt").find("\nTexture name \nNumber of indexed"), std::string::npos);
}

TEST_F(VRMLLogTest, CommaAfterTheLastTupleShowsTheExtraEntry) {
    std::vector<std::string> lines = ExampleLines();
    // Entries are counted by commas, so this one makes a fourth vertex that no tuple fills; it is
    // reported as zeros.
    lines[9] = "0 1 0,";
    Load(lines);
    VRMLLog(&model);
    EXPECT_NE(ReadFile("Tessora LOG.txt").find("Number of vertices : 4\n"), std::string::npos);
    EXPECT_NE(ReadFile("Tessora LOG.txt").find("0.000000 1.000000 0.000000\n0.000000 0.000000 0.000000\n\n"),
              std::string::npos);
}

TEST_F(VRMLLogTest, SecondCallReplacesTheFirstReport) {
    Load(ExampleLines());
    VRMLLog(&model);
    const std::string first = ReadFile("Tessora LOG.txt");
    VRMLFree(&model);
    std::vector<std::string> lines = ExampleLines();
    lines[32] = "IndexedFaceSet {";
    Load(lines);
    VRMLLog(&model);
    const std::string second = ReadFile("Tessora LOG.txt");
    EXPECT_LT(second.size(), first.size());
    // Without an object section the second report is the start of the first one, apart from the
    // count; both count texts are 11 characters, so the length stays. Text left over from the
    // first report would break the equality.
    EXPECT_EQ(second, first.substr(0, second.size()).replace(first.find("objects : 1"), 11, "objects : 0"));
}

TEST_F(VRMLLogTest, UnwritableReportWritesNothing) {
    Load(ExampleLines());
    // A directory under the report's name makes opening it for writing fail, even for a user whom
    // file permissions would not stop.
    ASSERT_EQ(mkdir("Tessora LOG.txt", 0755), 0);
    VRMLLog(&model);
    EXPECT_TRUE(std::filesystem::is_directory("Tessora LOG.txt"));
    EXPECT_TRUE(std::filesystem::is_empty("Tessora LOG.txt"));
}

}  // namespace
