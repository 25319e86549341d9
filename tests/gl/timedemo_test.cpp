// Timed demos through the events layer: the demo plays as --playdemo plays
// it, one frame a tick on the platform's clock, and at its end the result
// line goes to the log and to the platform; failures end with their code.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "shell/events.h"
#include "shell/platform.h"
#include "shell/player.h"
#include "shell/recorder.h"
#include "shell/timedemo.h"
#include "tests/support/gl_test.h"
#include "tests/support/recording_platform.h"
#include "tools/support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TimedemoTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ResetEvents();
        ASSERT_FALSE(dir.empty());
        Record(demo, 39);
    }
    void TearDown() override { ResetTimedemo(); }

    // A game of 250 ticks, turning with the key, ended by Esc.
    void Record(const std::string& path, int key) {
        ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
        BeginDemoRecording();
        KeyDown(key);
        for (int i = 0; i < 130; ++i) TimerTick();
        KeyUp(key);
        KeyDown(38);
        for (int i = 0; i < 120; ++i) TimerTick();
        CharTyped(27);
        ASSERT_EQ(platformCalls.back(), "quit 0");
        ResetEvents();
    }

    // Runs timer events as a shell's timed loop does, until the game ends; the calls after the start.
    std::vector<std::string> Run() {
        platformCalls.clear();
        for (int i = 0; i < 100000 && (platformCalls.empty() || platformCalls.back().rfind("quit ", 0) != 0); ++i) {
            TimerTick();
        }
        std::vector<std::string> tail;
        for (const std::string& call : platformCalls) {
            if (call.rfind("title ", 0) != 0) tail.push_back(call);
        }
        return tail;
    }

    TempDir temp{"quibo-timedemo-"};
    const std::string dir = temp.path;
    const std::string demo = dir + "/demo.txt";
};

// Each reading of the test clock is 1 ms on: every frame takes 1 ms.
const char kResult[] =
    "250 frames in 0.250 s: 1000.0 frames a second (slowest 1.0 ms, 99th percentile 1.0 ms)";

TEST_F(TimedemoTest, PlaysEveryTickAsAFrameAndSaysHowFast) {
    ASSERT_EQ(StartFromArguments({"--timedemo", demo.c_str()}), 0);
    EXPECT_TRUE(TimedemoRunning());
    EXPECT_TRUE(DemoPlaying());
    const std::vector<std::string> calls = Run();
    EXPECT_THAT(calls, ElementsAre("display 0x0x16", "show cursor", "stop timer",
                                   std::string("timedemo ") + kResult, "quit 0"));
    EXPECT_EQ(std::count_if(platformCalls.begin(), platformCalls.end(),
                            [](const std::string& c) { return c.rfind("title ", 0) == 0; }),
              250);
}

// The frame times are the clock's, from the first timer event to each frame's end.
TEST_F(TimedemoTest, FrameTimesComeFromThePlatformsClock) {
    ASSERT_EQ(StartFromArguments({"--timedemo", demo.c_str()}), 0);
    clockStepNs = 2500000;
    const std::vector<std::string> calls = Run();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2],
              "timedemo 250 frames in 0.625 s: 400.0 frames a second (slowest 2.5 ms, 99th percentile 2.5 ms)");
}

// A demo the game does not follow ends as --playdemo ends it: the checkpoint
// named, exit code 1, and no result.
TEST_F(TimedemoTest, ADifferingCheckpointEndsItWithoutAResult) {
    const std::string other = dir + "/other.txt";
    Record(other, 37);
    // The turn of the one with the checkpoints of the other.
    std::string text = ReadAll(other);
    text.replace(text.find("down 37"), 7, "down 39");
    std::ofstream(other, std::ios::binary) << text;
    const std::string log = dir + "/log.txt";
    ASSERT_EQ(StartFromArguments({"--timedemo", other.c_str(), "--timedemo-log", log.c_str()}), 0);
    const std::vector<std::string> calls = Run();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_THAT(calls[0], StartsWith("error " + other + ": line "));
    EXPECT_THAT(calls[0], HasSubstr(": the game differs from the checkpoint at tick 100"));
    EXPECT_THAT(std::vector<std::string>(calls.begin() + 1, calls.end()),
                ElementsAre("display 0x0x16", "show cursor", "stop timer", "quit 1"));
    EXPECT_EQ(ReadAll(log), "");
}

// The log keeps what it held; each run adds its line at the end.
TEST_F(TimedemoTest, TheResultIsAddedToTheLog) {
    const std::string log = dir + "/log.txt";
    std::ofstream(log, std::ios::binary) << "an earlier run\n";
    for (int run = 0; run < 2; ++run) {
        ResetEvents();
        ASSERT_EQ(StartFromArguments({"--timedemo", demo.c_str(), "--timedemo-log", log.c_str()}), 0);
        EXPECT_EQ(Run().back(), "quit 0");
    }
    EXPECT_EQ(ReadAll(log), std::string("an earlier run\n") + kResult + "\n" + kResult + "\n");
}

// A log that cannot be opened stops the run before it begins, with 1; a demo
// is no log.
TEST_F(TimedemoTest, ALogThatCannotBeOpenedIsRefusedAtTheStart) {
    const std::string missing = dir + "/no such dir/log.txt";
    struct Case {
        std::string log;
        std::string says;
    };
    const Case cases[] = {
        {missing, "error cannot open the timedemo log " + missing + ": " + std::strerror(ENOENT)},
        {dir, "error cannot open the timedemo log " + dir + ": not a regular file"},
        {"/dev/null", "error cannot open the timedemo log /dev/null: not a regular file"},
        {demo, "error cannot open the timedemo log " + demo + ": it is a demo, which the line would spoil"},
    };
    const std::string before = ReadAll(demo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        platformCalls.clear();
        EXPECT_EQ(StartFromArguments({"--timedemo", demo.c_str(), "--timedemo-log", c.log.c_str()}), 1);
        EXPECT_THAT(platformCalls, ElementsAre(c.says));
    }
    EXPECT_EQ(ReadAll(demo), before);
}

// A log that cannot take the line (here the file-size limit, as a full disk)
// fails the run with 1, says so, and is left as it was; the result is still shown.
TEST_F(TimedemoTest, ALogThatCannotBeWrittenFailsTheRun) {
    const std::string log = dir + "/log.txt";
    const std::string before(100, 'x');
    std::ofstream(log, std::ios::binary) << before;
    ASSERT_EQ(StartFromArguments({"--timedemo", demo.c_str(), "--timedemo-log", log.c_str()}), 0);
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit low = old;
    low.rlim_cur = before.size() + 20;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    const std::vector<std::string> calls = Run();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_THAT(calls, ElementsAre("display 0x0x16", "show cursor", "stop timer",
                                   "error cannot write the timedemo log " + log + ": " + std::strerror(EFBIG),
                                   std::string("timedemo ") + kResult, "quit 1"));
    EXPECT_EQ(ReadAll(log), before);
}

// A result the platform cannot show (a closed stdout) fails the run too.
TEST_F(TimedemoTest, AResultThatCannotBeShownFailsTheRun) {
    ASSERT_EQ(StartFromArguments({"--timedemo", demo.c_str()}), 0);
    resultShows = false;
    EXPECT_EQ(Run().back(), "quit 1");
}

// Esc typed while it plays stops it as it stops --playdemo: 0, and no result.
TEST_F(TimedemoTest, EscStopsItWithoutAResult) {
    ASSERT_EQ(StartFromArguments({"--timedemo", demo.c_str()}), 0);
    for (int i = 0; i < 20; ++i) TimerTick();
    platformCalls.clear();
    CharTyped(27);
    EXPECT_THAT(platformCalls, ElementsAre("display 0x0x16", "show cursor", "stop timer", "quit 0"));
}

TEST_F(TimedemoTest, OptionsThatDoNotGoTogetherAreErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--timedemo"}, "error --timedemo needs a file name"},
        {{"--timedemo", "a", "--timedemo-log"}, "error --timedemo-log needs a file name"},
        {{"--timedemo", "a", "--timedemo", "b"}, "error --timedemo is given twice"},
        {{"--timedemo", "a", "--playdemo", "b"}, "error --timedemo cannot be used with --record or --playdemo"},
        {{"--record", "a", "--timedemo", "b"}, "error --timedemo cannot be used with --record or --playdemo"},
        {{"--playdemo", "a", "--timedemo-log", "b"}, "error --timedemo-log needs --timedemo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        platformCalls.clear();
        EXPECT_EQ(StartFromArguments(c.args), 2);
        EXPECT_THAT(platformCalls, ElementsAre(c.says));
        EXPECT_FALSE(TimedemoRunning());
    }
    // A plain demo is no timed one.
    platformCalls.clear();
    ASSERT_EQ(StartFromArguments({"--playdemo", demo.c_str()}), 0);
    EXPECT_FALSE(TimedemoRunning());
    EXPECT_THAT(Run(), ElementsAre("display 0x0x16", "show cursor", "stop timer", "quit 0"));
}

}  // namespace
