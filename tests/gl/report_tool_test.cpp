#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/vrml_files.h"

namespace {

class ReportToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ScratchEnter();
        ASSERT_FALSE(dir.path.empty());
    }
    void TearDown() override { ScratchLeave(dir); }
    // Runs the tool in the scratch directory; its exit code (124 when it had
    // not ended within the limit).
    static int Run(const std::string& arguments) {
        const std::string command =
            std::string("timeout 30 '") + QUIBO_REPORT_TOOL + "' " + arguments + " 2>stderr.txt";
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

// A model cut short is named in one line, and its report written all the
// same, as far as the file goes.
TEST_F(ReportToolTest, ACutModelIsNamedAndItsReportWritten) {
    WriteSmallBmp("tex.bmp");
    const std::string whole = JoinLines(ExampleLines());
    WriteFile("whole.wrl", whole);
    ASSERT_EQ(Run("whole.wrl"), 0);
    const std::string wholeReport = ReadFile("Tessora LOG.txt");
    WriteFile("cut.wrl", whole.substr(0, whole.rfind('}')));
    EXPECT_EQ(Run("cut.wrl"), 0);
    EXPECT_EQ(ReadFile("stderr.txt"), "quibo-report: cut.wrl: cut short (it ends inside a node); 1 object read\n");
    EXPECT_EQ(ReadFile("Tessora LOG.txt"), wholeReport);
}

TEST_F(ReportToolTest, MissingModelSaysSoInOneLine) {
    EXPECT_NE(Run("'no such.wrl'"), 0);
    const std::string error = ReadFile("stderr.txt");
    EXPECT_NE(error.find("no such.wrl"), std::string::npos);
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), error.size() - 1);
    EXPECT_TRUE(ReadFile("Tessora LOG.txt").empty());
}

// A pipe nobody writes, a directory, a file one byte past the size limit
// (sparse): each is named in one line, with no report.
TEST_F(ReportToolTest, UnreadableModelsSaySoInOneLine) {
    ASSERT_EQ(mkfifo("fifo.wrl", 0600), 0);
    ASSERT_EQ(mkdir("directory.wrl", 0700), 0);
    WriteFile("oversize.wrl", "#VRML V1.0 ascii\n");
    ASSERT_EQ(truncate("oversize.wrl", off_t(kModelSizeLimit) + 1), 0);
    for (const char* name : {"fifo.wrl", "directory.wrl", "oversize.wrl"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Run(name), 1);
        const std::string error = ReadFile("stderr.txt");
        EXPECT_NE(error.find(name), std::string::npos);
        ASSERT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), error.size() - 1);
        EXPECT_TRUE(ReadFile("Tessora LOG.txt").empty());
    }
}

// The report onto a full disk: a report cut short is a failure, in one line,
// whether the write that fails is one of its lines or its close.
TEST_F(ReportToolTest, AReportThatCannotBeWrittenIsAFailure) {
    WriteSmallBmp("tex.bmp");
    // Enough points for the report to pass the stream's buffer.
    std::vector<std::string> large = ExampleLines();
    const auto points = std::find(large.begin(), large.end(), "point [");
    ASSERT_NE(points, large.end());
    large.insert(points + 1, 1000, "1 2 3,");
    WriteFile("small.wrl", JoinLines(ExampleLines()));
    WriteFile("large.wrl", JoinLines(large));
    ASSERT_EQ(symlink("/dev/full", "Tessora LOG.txt"), 0);
    for (const char* name : {"small.wrl", "large.wrl"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Run(name), 1);
        EXPECT_EQ(ReadFile("stderr.txt"), "quibo-report: cannot write Tessora LOG.txt: No space left on device\n");
    }
}

}  // namespace

// A model of which nothing was read fails the run, its report written all
// the same, with the line that says what the file holds that the reader
// could not use; one that holds nothing says so.
TEST_F(ReportToolTest, AModelOfNoObjectFailsWithWhatItHolds) {
    WriteFile("exported.wrl", "#VRML V1.0 ascii\nSeparator {\n  Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n"
                              "  IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n}\n");
    EXPECT_EQ(Run("exported.wrl"), 1);
    EXPECT_EQ(ReadFile("stderr.txt"),
              "quibo-report: exported.wrl: 0 of 1 face set read; found no Normal list, no TextureCoordinate2 list, "
              "values on a keyword line; the reader needs Coordinate3, Normal and TextureCoordinate2 lists ahead of "
              "the face sets, a list's values on the lines after its keyword's (quibo-model convert makes it so)\n");
    EXPECT_EQ(ReadFile("Tessora LOG.txt").rfind("Tessora VRML log file report\n", 0), 0u);
    WriteFile("empty.wrl", "#VRML V1.0 ascii\n");
    EXPECT_EQ(Run("empty.wrl"), 1);
    EXPECT_EQ(ReadFile("stderr.txt"), "quibo-report: empty.wrl: no object in it\n");
}
