// The recorder's files: the file beside the one named is its own, made new,
// never through a link; the file named is replaced only where that is safe
// or asked for; and the guards that keep it so, each with a case that needs it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/files.h"
#include "shell/events.h"
#include "shell/player.h"
#include "shell/recorder.h"
#include "tests/support/gl_test.h"
#include "tests/support/recording_platform.h"
#include "tools/support/temp_dir.h"

// The system's own fsync and rename, seen through a record of their calls
// while a test keeps one: the files layer calls them as it calls the
// system's, and they do what the system's do.
namespace {
bool keepingCalls = false;
std::vector<std::string> systemCalls;

// A file by its device and inode, which its names may change around.
std::string Identity(const struct stat& file) {
    return std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino);
}

std::string IdentityOf(int fd) {
    struct stat file;
    return fstat(fd, &file) == 0 ? Identity(file) : "?";
}

std::string IdentityOf(const std::string& path) {
    struct stat file;
    return stat(path.c_str(), &file) == 0 ? Identity(file) : "?";
}
}  // namespace

extern "C" int fsync(int fd) {
    if (keepingCalls) systemCalls.push_back("fsync " + IdentityOf(fd));
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
    if (keepingCalls) systemCalls.push_back(std::string("rename ") + from + " " + to);
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace {

using testing::ElementsAre;
using testing::StartsWith;

const char kDemo[] =
    "# quibo demo version 1\n# program quibo (Linux)\n# size 640x480\n# filter bilinear\n# fullscreen 0\ntick 3\n"
    "char 27\n";
const char kFirstDemo[] =
    "# quibo demo version 1\n# program the first recorder\n# size 640x480\n# filter bilinear\n# fullscreen 0\n";
const std::vector<std::string> kShortGame = {"# quibo demo version 1", "# program quibo (test)", "# size 640x480",
                                             "# filter bilinear", "# fullscreen 0",
                                             "# checkpoint 0 0 0 cbf29ce484222325", "char 27"};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the test's hook does at a step of the files layer, once.
std::string hookStep;
void (*hookAction)(const char* path) = nullptr;

void Hook(const char* step, const char* path) {
    if (!hookAction || hookStep != step) return;
    auto action = hookAction;
    hookAction = nullptr;
    action(path);
}

class DemoFilesTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ResetEvents();
        ASSERT_FALSE(dir.empty());
        SetFileStepHook(Hook);
    }
    void TearDown() override {
        SetFileStepHook(nullptr);
        hookAction = nullptr;
        keepingCalls = false;
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << text;
        out.close();
        EXPECT_TRUE(out) << "cannot write " << path;
        return path;
    }

    // Records a game of no tick into path, Esc at once.
    void RecordShortGame() {
        BeginDemoRecording();
        CharTyped(27);
        EXPECT_EQ(platformCalls.back(), "quit 0");
    }

    TempDir temp{"quibo-demo-files-"};
    const std::string dir = temp.path;
};

// Whatever holds the name beside the file named (a recording killed
// before, a file of the player's, a link to a demo or to nowhere, a hard
// link of a demo, a folder, a FIFO) is kept as it is and never written
// into: the recording goes into the next name, which is said, and the
// file named is replaced as ever.
TEST_F(DemoFilesTest, WhatHoldsTheNameBesideIsKeptAndNamed) {
    const std::string other = Write("other.txt", kDemo);
    struct Case {
        const char* name;
        const char* holder;
        void (*make)(const std::string& beside, const std::string& other);
    };
    const Case cases[] = {
        {"a recording killed before its first checkpoint", "a file",
         [](const std::string& beside, const std::string&) {
             std::ofstream(beside) << "# quibo demo version 1\n# program quibo (Linux)\n# size 640x480\n"
                                      "# filter bilinear\n# fullscreen 0\ndown 39\ntick 40\n";
         }},
        {"an empty one", "a file",
         [](const std::string& beside, const std::string&) { std::ofstream(beside).flush(); }},
        {"a demo of the player's", "a file",
         [](const std::string& beside, const std::string&) { std::ofstream(beside) << kDemo; }},
        {"notes", "a file",
         [](const std::string& beside, const std::string&) { std::ofstream(beside) << "my notes\n"; }},
        {"a link to a demo", "a link",
         [](const std::string& beside, const std::string& other) {
             ASSERT_EQ(symlink(other.c_str(), beside.c_str()), 0);
         }},
        {"a link to nowhere", "a link",
         [](const std::string& beside, const std::string& other) {
             ASSERT_EQ(symlink((other + ".nowhere").c_str(), beside.c_str()), 0);
         }},
        {"a hard link of a demo", "a file with another name too",
         [](const std::string& beside, const std::string& other) {
             ASSERT_EQ(link(other.c_str(), beside.c_str()), 0);
         }},
        {"a folder", "a folder",
         [](const std::string& beside, const std::string&) { ASSERT_EQ(mkdir(beside.c_str(), 0700), 0); }},
        {"a FIFO", "not a regular file",
         [](const std::string& beside, const std::string&) { ASSERT_EQ(mkfifo(beside.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEvents();
        const std::string path = Write("named.txt", kDemo);
        const std::string beside = path + ".recording";
        std::filesystem::remove_all(beside);
        c.make(beside, other);
        const auto status = std::filesystem::symlink_status(beside);
        const std::string held = std::filesystem::is_regular_file(status) ? Contents(beside) : "";
        EXPECT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
        EXPECT_THAT(platformCalls, ElementsAre("error " + beside + " is there (" + c.holder +
                                               ") and is left as it is; the game is recorded into " + path +
                                               ".2.recording until it takes the place of " + path));
        EXPECT_TRUE(std::filesystem::exists(path + ".2.recording"));
        RecordShortGame();
        EXPECT_EQ(ReadLines(path), kShortGame);
        EXPECT_FALSE(std::filesystem::exists(path + ".2.recording"));
        EXPECT_EQ(std::filesystem::symlink_status(beside).type(), status.type());
        if (std::filesystem::is_regular_file(status)) {
            EXPECT_EQ(Contents(beside), held);
        }
        EXPECT_EQ(Contents(other), kDemo);
        EXPECT_FALSE(std::filesystem::exists(other + ".nowhere"));
        std::filesystem::remove_all(beside);
    }
}

// With every name beside taken, the recording is refused before the dialog,
// saying which names; none of them is touched.
TEST_F(DemoFilesTest, EveryNameBesideTakenIsARefusal) {
    const std::string path = Write("full.txt", kDemo);
    Write("full.txt.recording", "mine\n");
    for (int n = 2; n <= 9; ++n) Write("full.txt." + std::to_string(n) + ".recording", "mine\n");
    EXPECT_EQ(StartFromArguments({"--record", path.c_str()}), 1);
    EXPECT_THAT(platformCalls, ElementsAre("error cannot create demo file " + path + ": " + path + ".recording to " +
                                           path + ".9.recording are all taken; they are left as they are"));
    EXPECT_FALSE(DemoRecording());
    EXPECT_EQ(Contents(path), kDemo);
    EXPECT_EQ(Contents(path + ".9.recording"), "mine\n");
}

// A read-only demo and a link named are refused before the dialog, left as
// they are; with --replace they are replaced (the link itself, not the file
// it points to).
TEST_F(DemoFilesTest, AReadOnlyFileOrALinkIsReplacedOnlyWhenAskedFor) {
    const std::string other = Write("other.txt", kDemo);
    struct Case {
        const char* name;
        const char* says;
        void (*make)(const std::string& path, const std::string& other);
    };
    const Case cases[] = {
        {"read-only", "it is read-only; it is left as it is",
         [](const std::string& path, const std::string&) {
             std::ofstream(path) << kDemo;
             ASSERT_EQ(chmod(path.c_str(), 0444), 0);
         }},
        {"a link to a demo", "it is a link; it is left as it is",
         [](const std::string& path, const std::string& other) { ASSERT_EQ(symlink(other.c_str(), path.c_str()), 0); }},
        {"a link to nowhere", "it is a link; it is left as it is",
         [](const std::string& path, const std::string& other) {
             ASSERT_EQ(symlink((other + ".nowhere").c_str(), path.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (replace ? ", --replace" : ""));
            ResetEvents();
            const std::string path = dir + "/protected.txt";
            std::filesystem::remove(path);
            c.make(path, other);
            const auto type = std::filesystem::symlink_status(path).type();
            if (!replace) {
                EXPECT_EQ(StartFromArguments({"--record", path.c_str()}), 1);
                EXPECT_THAT(platformCalls, ElementsAre("error cannot create demo file " + path + ": " + c.says));
                EXPECT_FALSE(DemoRecording());
                EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
                EXPECT_FALSE(std::filesystem::exists(path + ".recording"));
            } else {
                EXPECT_EQ(StartFromArguments({"--record", path.c_str(), "--replace"}), 0);
                EXPECT_TRUE(platformCalls.empty());
                RecordShortGame();
                EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
                EXPECT_EQ(ReadLines(path), kShortGame);
            }
            EXPECT_EQ(Contents(other), kDemo);
            EXPECT_FALSE(std::filesystem::exists(other + ".nowhere"));
        }
    }
    ResetEvents();
    EXPECT_EQ(StartFromArguments({"--replace"}), 2);
    EXPECT_THAT(platformCalls, ElementsAre("error --replace needs --record"));
}

// The second look at the file named, under the lock of the file beside: a
// recorder that placed its file there between the first look and the lock
// holds it now, and the second recorder is refused, its file beside gone.
TEST_F(DemoFilesTest, ARecorderThatPlacedItsFileMeanwhileIsSeenUnderTheLock) {
    const std::string path = Write("raced.txt", kDemo);
    static FILE* first = nullptr;
    static std::string firstPath;
    firstPath = path;
    hookStep = "create";
    hookAction = [](const char*) {
        FileStatus status;
        NameHolder holder;
        const std::string made = firstPath + ".first";
        first = CreateRecordFile(made.c_str(), &status, &holder);
        ASSERT_NE(first, nullptr);
        ASSERT_GE(std::fputs(kFirstDemo, first), 0);
        ASSERT_EQ(PlaceRecordFile(first, made.c_str(), firstPath.c_str(), false), 1);
    };
    EXPECT_EQ(StartFromArguments({"--record", path.c_str()}), 1);
    EXPECT_THAT(platformCalls, ElementsAre("error cannot create demo file " + path +
                                           ": another program is recording into it"));
    EXPECT_FALSE(DemoRecording());
    EXPECT_FALSE(std::filesystem::exists(path + ".recording"));
    ASSERT_NE(first, nullptr);
    std::fclose(first);
    EXPECT_EQ(Contents(path), kFirstDemo);
}

// What was opened decides, not what the name pointed to a moment before: a
// FIFO put in a demo's place between the look and the open is refused (and
// never waited on), and a second name given to the recorder's new file
// before it is looked at makes it no file of the recorder's.
TEST_F(DemoFilesTest, WhatWasOpenedDecides) {
    const std::string path = Write("swapped.txt", kDemo);
    static std::string swapped;
    swapped = path;
    hookStep = "look";
    hookAction = [](const char* looked) {
        ASSERT_EQ(std::string(looked), swapped);
        ASSERT_EQ(unlink(looked), 0);
        ASSERT_EQ(mkfifo(looked, 0600), 0);
    };
    alarm(60);
    EXPECT_EQ(StartFromArguments({"--playdemo", path.c_str()}), 2);
    alarm(0);
    EXPECT_THAT(platformCalls, ElementsAre("error cannot read demo file " + path + ": not a regular file"));
    EXPECT_FALSE(DemoPlaying());

    ResetEvents();
    const std::string named = Write("linked.txt", kDemo);
    static std::string secondName;
    secondName = dir + "/second name";
    hookStep = "create";
    hookAction = [](const char* made) { ASSERT_EQ(link(made, secondName.c_str()), 0); };
    EXPECT_EQ(StartFromArguments({"--record", named.c_str()}), 0);
    EXPECT_THAT(platformCalls, ElementsAre("error " + named + ".recording is there (a file with another name too) "
                                           "and is left as it is; the game is recorded into " + named +
                                           ".2.recording until it takes the place of " + named));
    RecordShortGame();
    EXPECT_EQ(ReadLines(named), kShortGame);
    // The name made a moment ago went again; the other stays, empty.
    EXPECT_FALSE(std::filesystem::exists(named + ".recording"));
    EXPECT_EQ(Contents(secondName), "");
}

// A recording that cannot take the file's place (here a folder put there in
// play) stops, and what it holds stays beside, up to its checkpoint, where it
// plays to its end; the game ends with 1.
TEST_F(DemoFilesTest, ARecordingThatCannotTakeThePlaceIsKeptBeside) {
    const std::string path = Write("moved.txt", kDemo);
    ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    Write("moved.txt/inside.txt", "mine\n");
    BeginDemoRecording();
    CharTyped(27);
    EXPECT_EQ(platformCalls.back(), "quit 1");
    std::vector<std::string> errors;
    for (const std::string& call : platformCalls) {
        if (call.rfind("error ", 0) == 0) errors.push_back(call);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "error cannot put demo file " + path + " in place: " + std::strerror(EISDIR) +
                             "; recording stopped; the game up to tick 0 is kept in " + path +
                                  ".recording, and the file is left as it was");
    EXPECT_EQ(Contents(path + "/inside.txt"), "mine\n");
    const std::vector<std::string> kept = ReadLines(path + ".recording");
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept.back(), "# checkpoint 0 0 0 cbf29ce484222325");
}

// The file cut back holds what the stream held up to the cut, and nothing
// of it after: what waits in the stream is written out before the cut.
TEST_F(DemoFilesTest, WhatTheStreamHoldsIsWrittenBeforeTheCut) {
    const std::string path = dir + "/cut.txt";
    FileStatus status;
    NameHolder holder;
    FILE* file = CreateRecordFile(path.c_str(), &status, &holder);
    ASSERT_NE(file, nullptr);
    const std::string text(100, 'x');
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    ASSERT_EQ(CutRecordFile(file, 40), 1);
    ASSERT_GE(std::fputs("end\n", file), 0);
    ASSERT_EQ(std::fclose(file), 0);
    EXPECT_EQ(Contents(path), std::string(40, 'x') + "end\n");
}

// The recording reaches the disk before it takes the file's place, and the
// folder after: fsync of the file, then the rename, then fsync of the folder.
TEST_F(DemoFilesTest, TheFileIsSyncedBeforeItsRenameAndTheFolderAfter) {
    const std::string path = Write("synced.txt", kDemo);
    ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
    const std::string beside = IdentityOf(path + ".recording");
    keepingCalls = true;
    RecordShortGame();
    keepingCalls = false;
    EXPECT_EQ(IdentityOf(path), beside);
    EXPECT_THAT(systemCalls, ElementsAre("fsync " + beside, "rename " + path + ".recording " + path,
                                         "fsync " + IdentityOf(dir)));
    EXPECT_EQ(ReadLines(path), kShortGame);
}

}  // namespace
