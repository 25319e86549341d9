#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/gl/vrml_files.h"

namespace {

class ReportToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ScratchEnter();
        ASSERT_FALSE(dir.path.empty());
    }
    void TearDown() override { ScratchLeave(dir); }
    // Runs the tool in the scratch directory; its exit code.
    static int Run(const std::string& arguments) {
        const std::string command = std::string("'") + QUIBO_REPORT_TOOL + "' " + arguments + " 2>stderr.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ScratchDir dir;
};

TEST_F(ReportToolTest, WritesTheReportOfAModel) {
    WriteSmallBmp("tex.bmp");
    WriteFile("example.wrl", JoinLines(ExampleLines()));
    EXPECT_EQ(Run("example.wrl"), 0);
    const std::string report = ReadFile("Tessora LOG.txt");
    EXPECT_EQ(report.rfind("Tessora VRML log file report\nNumber of vertices : 3\n", 0), 0u);
    EXPECT_NE(report.find("Texture name tex.bmp\n"), std::string::npos);
    EXPECT_EQ(ReadFile("stderr.txt"), "");
}

TEST_F(ReportToolTest, MissingModelSaysSoInOneLine) {
    EXPECT_NE(Run("'no such.wrl'"), 0);
    const std::string error = ReadFile("stderr.txt");
    EXPECT_NE(error.find("no such.wrl"), std::string::npos);
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), error.size() - 1);
    EXPECT_TRUE(ReadFile("Tessora LOG.txt").empty());
}

}  // namespace
