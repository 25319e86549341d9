// Demos through the events layer and the programs' option parsing: the file
// a recording writes, and the one-line errors of bad options and demo files.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "files/files.h"
#include "game/game.h"
#include "render/render.h"
#include "shell/events.h"
#include "shell/options.h"
#include "shell/platform.h"
#include "shell/player.h"
#include "shell/recorder.h"
#include "tests/support/gl_test.h"
#include "tests/support/recording_platform.h"
#include "tests/support/scene_files.h"
#include "tools/support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::StartsWith;

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Checkpoint(const DemoTrace& trace) {
    char text[80];
    std::snprintf(text, sizeof text, "# checkpoint %" PRId64 " %d %d %016" PRIx64, trace.tick, game.scorePlayer,
                  game.scoreRobots, trace.hash);
    return text;
}

// The recorder's clock in the tests: it stands still unless a test moves it.
std::int64_t clockMs = 0;

std::int64_t TestClock() {
    return clockMs;
}

class DemoTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ResetEvents();
        clockMs = 0;
        SetDemoClock(TestClock);
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        SetDemoClock(nullptr);
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << text;
        out.close();
        EXPECT_TRUE(out) << "cannot write " << path;
        return path;
    }

    TempDir temp{"quibo-demo-"};
    const std::string dir = temp.path;
};

const char kHeader[] = "# quibo demo version 1\n# program quibo (Linux)\n# size 640x480\n# filter bilinear\n# fullscreen 0\n";

TEST_F(DemoTest, TraceHashIsFnv1aOverTheLines) {
    EXPECT_EQ(TraceHash(kTraceHashStart, "", 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(TraceHash(kTraceHashStart, "a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(TraceHash(TraceHash(kTraceHashStart, "foo", 3), "bar", 3), TraceHash(kTraceHashStart, "foobar", 6));
    char line[kTraceLineSize];
    DemoTrace trace;
    TraceTick(&trace, line);
    EXPECT_STREQ(line,
                 "tick 1 0 0 0 0 0 0 2 2 0 0 0.699999988 0.300000012 0 1 0 0 4 4 0 -4 -4 0 0.400000006\n");
    EXPECT_EQ(trace.tick, 1);
    EXPECT_EQ(trace.hash, TraceHash(kTraceHashStart, line, static_cast<int>(std::strlen(line))));
}

TEST_F(DemoTest, ReaderGivesTheEventsAndCheckpointsInOrder) {
    // Windows line ends and comments of people are fine.
    std::string text = kHeader;
    text += "# played by hand\r\ndown 39\r\n\r\ntick 100\n# checkpoint 100 0 1 00000000000000ff\nok\ntick\nup 39\n"
            "char 27\nclose\n";
    FILE* file = std::fopen(Write("good.txt", text).c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(LooksLikeDemo(file));
    DemoReader reader;
    DemoSettings settings;
    char error[kDemoErrorSize] = "";
    ASSERT_TRUE(OpenDemo(file, &reader, &settings, error)) << error;
    EXPECT_EQ(settings.resIndex, 2);
    std::vector<std::string> items;
    DemoItem item;
    while (ReadDemoItem(&reader, &item, error) && item.kind != DemoItemKind::End) {
        if (item.kind == DemoItemKind::Checkpoint) {
            items.push_back("checkpoint " + std::to_string(item.checkpoint.tick) + " " +
                            std::to_string(item.checkpoint.scoreRobots) + " " + std::to_string(item.checkpoint.hash));
        } else {
            items.push_back(std::to_string(static_cast<int>(item.command.event)) + " " +
                            std::to_string(item.command.value));
        }
    }
    std::fclose(file);
    EXPECT_STREQ(error, "");
    EXPECT_THAT(items, ElementsAre("0 39", "3 100", "checkpoint 100 1 255", "5 0", "3 1", "1 39", "2 27", "4 0"));
    EXPECT_EQ(reader.ticks, 101);
}

TEST_F(DemoTest, SettingsOfTheHeaderAreRead) {
    FILE* file = std::fopen(
        Write("s.txt", "# quibo demo version 1\n# fullscreen 1\n# size 1024x768\n# filter nearest\n").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    DemoReader reader;
    DemoSettings settings;
    char error[kDemoErrorSize] = "";
    EXPECT_TRUE(OpenDemo(file, &reader, &settings, error)) << error;
    std::fclose(file);
    EXPECT_EQ(settings.resIndex, 4);
    EXPECT_EQ(settings.bilinear, 0);
    EXPECT_EQ(settings.fullScreen, 1);
}

// Every bad demo stops the program before the game starts, with exit code 2
// and one line that names the file and the line.
TEST_F(DemoTest, BadDemoFilesGiveOneLineNamingTheLine) {
    const std::string ticks100 = std::string(kHeader) + "tick 100\n";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "line 1: not a demo"},
        {"plain script", "down 39 tick 5\n", "line 1: not a demo"},
        {"picture", "BM\x36\x10\0\0", "line 1: not a demo"},
        {"newer", "# quibo demo version 2\n# size 640x480\n", "line 1: demo format version 2 is newer"},
        {"garbled version", "# quibo demo version one\n", "line 1: a garbled demo version"},
        {"no settings", "# quibo demo version 1\n# program x\n", "line 2: the header ends without its size"},
        {"event in header", "# quibo demo version 1\n# size 640x480\ntick\n", "line 3: the header has no filter"},
        {"odd size", "# quibo demo version 1\n# size 641x480\n", "line 2: not one of the game's window sizes"},
        {"odd filter", "# quibo demo version 1\n# filter linear\n", "line 2: the filter is neither"},
        {"odd full screen", "# quibo demo version 1\n# fullscreen yes\n", "line 2: full screen is neither"},
        {"size and more",
         "# quibo demo version 1\n# program x\n# size 640x480 junk\n# filter bilinear\n# fullscreen 0\ntick\n",
         "line 3: not one of the game's window sizes"},
        {"filter and more", "# quibo demo version 1\n# filter nearest bilinear\n", "line 2: the filter is neither"},
        {"full screen and more", "# quibo demo version 1\n# fullscreen 1 0\n", "line 2: full screen is neither"},
        {"unknown token", std::string(kHeader) + "tick\njump 3\n", "line 7: unknown token 'jump'"},
        {"no code", std::string(kHeader) + "down\n", "line 6: 'down' needs one code"},
        {"bad code", std::string(kHeader) + "char 4.5\n", "line 6: 'char' needs one code"},
        {"negative code", std::string(kHeader) + "up -3\n", "line 6: 'up' needs one code"},
        {"large code", std::string(kHeader) + "down 99999999999\n", "line 6: 'down' needs one code"},
        {"two events", std::string(kHeader) + "down 39 up 39\n", "line 6: 'down' needs one code"},
        {"zero ticks", std::string(kHeader) + "tick 0\n", "line 6: 'tick' takes one count"},
        {"2^31 ticks", std::string(kHeader) + "tick 2147483648\n", "line 6: 'tick' takes a count of at most 2147483647"},
        {"2^63 - 1 ticks", std::string(kHeader) + "tick 9223372036854775807\n",
         "line 6: 'tick' takes a count of at most 2147483647"},
        {"2^64 ticks", std::string(kHeader) + "tick 18446744073709551616\n",
         "line 6: 'tick' takes a count of at most 2147483647"},
        {"close and more", std::string(kHeader) + "close now\n", "line 6: 'close' takes nothing"},
        {"cut off", std::string(kHeader) + "tick 3\ndow", "line 7: the line is cut off"},
        {"not text", std::string(kHeader) + "tick\x01\n", "line 6: a character that is not text"},
        {"bare return", std::string(kHeader) + "tick\rtick\n", "line 6: a character that is not text"},
        {"long line", std::string(kHeader) + "#" + std::string(300, ' ') + "\n", "line 6: longer than 200"},
        {"ticks past a checkpoint", std::string(kHeader) + "tick 50\ntick 51\n", "line 7: the ticks run past tick 100"},
        {"missing checkpoint", ticks100 + "down 39\n", "line 7: no checkpoint after tick 100"},
        {"garbled checkpoint", ticks100 + "# checkpoint 100 0 1 12345\n", "line 7: a garbled checkpoint"},
        {"checkpoint of another tick", ticks100 + "# checkpoint 90 0 1 0123456789abcdef\n",
         "line 7: a checkpoint for tick 90 after 100 ticks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platformCalls.clear();
        const std::string path = Write("bad.txt", c.text);
        EXPECT_EQ(StartFromArguments({"--playdemo", path.c_str()}), 2);
        ASSERT_EQ(platformCalls.size(), 1u);
        EXPECT_THAT(platformCalls[0], StartsWith("error " + path + ": " + c.says));
        EXPECT_EQ(platformCalls[0].find('\n'), std::string::npos);
        EXPECT_FALSE(DemoPlaying());
    }
}

// A header says each thing once, up to the first event or checkpoint: a
// second line of it is refused at that line, whatever it says. After the
// header the same line is a comment like any other.
TEST_F(DemoTest, AHeaderThatSaysAThingTwiceIsRefusedAtTheSecond) {
    const std::string version = "# quibo demo version 1\n", program = "# program quibo (Linux)\n",
                      size = "# size 640x480\n", filter = "# filter bilinear\n", full = "# fullscreen 0\n";
    const std::string header = version + program + size + filter + full;
    const std::string body = "tick 3\nchar 27\n";
    struct Case {
        const char* name;
        std::string text;
        const char* says;  // null: it plays
    };
    const Case cases[] = {
        {"version", version + version + program + size + filter + full + body, "line 2: a second version line"},
        {"program", version + program + size + "# program quibo (Windows)\n" + filter + full + body,
         "line 4: a second program line"},
        {"size", header + "# size 1024x768\n" + body, "line 6: a second size line"},
        {"size in the middle", version + program + size + "# size 1024x768\n" + filter + full + body,
         "line 4: a second size line"},
        {"the same size", version + size + size + filter + full + body, "line 3: a second size line"},
        {"filter", header + "\n# played by hand\n# filter nearest\n" + body, "line 8: a second filter line"},
        {"fullscreen", version + program + full + size + filter + "# fullscreen 1\n" + body,
         "line 6: a second fullscreen line"},
        {"version after the settings", header + version + body, "line 6: a second version line"},
        {"after the first event", header + "tick\n# size 1024x768\n# quibo demo version 1\n" + body, nullptr},
        {"after a checkpoint", header + "# checkpoint 0 0 0 cbf29ce484222325\n# filter nearest\n" + body, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEvents();
        const std::string path = Write("twice.txt", c.text);
        if (!c.says) {
            EXPECT_EQ(StartFromArguments({"--playdemo", path.c_str()}), 0);
            EXPECT_TRUE(platformCalls.empty());
            EXPECT_EQ(game.resIndex, 2);
            EXPECT_EQ(game.bilinear, 1);
            for (int i = 0; i < 10; ++i) TimerTick();
            EXPECT_THAT(platformCalls, testing::Contains("quit 0"));
            EXPECT_THAT(platformCalls, testing::Not(testing::Contains(StartsWith("error "))));
            continue;
        }
        EXPECT_EQ(StartFromArguments({"--playdemo", path.c_str()}), 2);
        EXPECT_THAT(platformCalls, ElementsAre("error " + path + ": " + c.says));
        EXPECT_FALSE(DemoPlaying());
    }
}

TEST_F(DemoTest, BadOptionsAndMissingFilesAreErrors) {
    struct Case {
        std::vector<const char*> args;
        int exitCode;
        const char* says;
    };
    const std::string missing = dir + "/no such dir/demo.txt";
    const Case cases[] = {
        {{"--record"}, 2, "error --record needs a file name"},
        {{"--playdemo"}, 2, "error --playdemo needs a file name"},
        {{"--record", ""}, 2, "error --record needs a file name"},
        {{"--record", "a", "--playdemo", "b"}, 2, "error --record and --playdemo cannot be used together"},
        {{"--playdemo", "a", "--playdemo", "b"}, 2, "error --playdemo is given twice"},
        {{"--playdemo", missing.c_str()}, 2, "error cannot read demo file "},
        // Before the setup dialog: the game never plays unrecorded.
        {{"--record", missing.c_str()}, 1, "error cannot create demo file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        platformCalls.clear();
        EXPECT_EQ(StartFromArguments(c.args), c.exitCode);
        ASSERT_EQ(platformCalls.size(), 1u);
        EXPECT_THAT(platformCalls[0], StartsWith(c.says));
        EXPECT_FALSE(DemoPlaying());
        EXPECT_FALSE(DemoRecording());
    }
    // Other arguments change nothing, as always.
    platformCalls.clear();
    EXPECT_EQ(StartFromArguments({"extra", "-x", "--recordings"}), 0);
    EXPECT_TRUE(platformCalls.empty());
}

// The Windows entry's command line: split at blanks, quotes keep a name whole.
TEST_F(DemoTest, CommandLineWordsMayBeQuoted) {
    const std::string missing = dir + "/no such dir/my demo.txt";
    const std::string line = "extra \"quoted words\" --playdemo \"" + missing + "\"";
    EXPECT_EQ(StartDemoFromCommandLine(line.c_str(), "quibo.exe (test)"), 2);
    ASSERT_EQ(platformCalls.size(), 1u);
    EXPECT_THAT(platformCalls[0], HasSubstr("cannot read demo file " + missing + ": "));
    platformCalls.clear();
    EXPECT_EQ(StartDemoFromCommandLine("--record", "quibo.exe (test)"), 2);
    EXPECT_THAT(platformCalls, ElementsAre("error --record needs a file name"));
    platformCalls.clear();
    EXPECT_EQ(StartDemoFromCommandLine("", "quibo.exe (test)"), 0);
    EXPECT_EQ(StartDemoFromCommandLine("extra \"quoted words\" -x", "quibo.exe (test)"), 0);
    EXPECT_TRUE(platformCalls.empty());
}

// The whole command line of the Windows program: its name as the C runtime
// of Windows reads it, so the rest holds the options, whatever the folder.
TEST_F(DemoTest, TheProgramNameIsSkippedAsWindowsReadsIt) {
    struct Case {
        const char* line;
        const char* rest;
    };
    const Case cases[] = {
        {"quibo.exe --record a.txt", "--record a.txt"},
        {"quibo.exe", ""},
        {"", ""},
        {"quibo.exe   \"my game.txt\"", "\"my game.txt\""},
        {"C:\\Games\\quibo.exe --playdemo x", "--playdemo x"},
        {"\"C:\\Games\\quibo.exe\" --playdemo x", "--playdemo x"},
        {"\"C:\\My Games\\quibo\\quibo.exe\" --record \"my game.txt\"", "--record \"my game.txt\""},
        {"\"C:\\Users\\First Last\\quibo.exe\"", ""},
        // Quotes may enclose any part; only a blank or tab outside them ends it.
        {"C:\\\"My Games\"\\quibo.exe --record x", "--record x"},
        {"\"C:\\My Games\\quibo.exe\"--record x", "x"},
        {"quibo.exe\t--record\tx", "--record\tx"},
        {"\"C:\\My Games\\quibo.exe\" \t --record x", "--record x"},
        {"C:\\My\tGames\\quibo.exe x", "Games\\quibo.exe x"},
        {"C:\\My Games\\quibo.exe x", "Games\\quibo.exe x"},
        // An open quote runs to the end: all of it is the name.
        {"\"C:\\My Games\\quibo.exe --record x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_STREQ(c.line + SkipProgramName(c.line), c.rest);
    }
    // And on into the options: the quoted demo name reaches the demo code whole.
    const std::string missing = dir + "/no such dir/my demo.txt";
    const std::string line = "\"C:\\My Games\\quibo\\quibo.exe\" --playdemo \"" + missing + "\"";
    EXPECT_EQ(StartDemoFromCommandLine(line.c_str() + SkipProgramName(line.c_str()), "quibo.exe (test)"), 2);
    EXPECT_THAT(platformCalls, ElementsAre(StartsWith("error cannot read demo file " + missing + ": ")));
}

// Everything the game receives goes into the file in order; runs of ticks
// are one line, cut at every 100th tick by its checkpoint; Esc comes after
// the last checkpoint and closes the file.
TEST_F(DemoTest, RecordingWritesTheEventsAndCheckpoints) {
    const std::string path = dir + "/rec.txt";
    ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
    EXPECT_TRUE(DemoRecording());
    BeginDemoRecording();
    DemoTrace trace;
    char line[kTraceLineSize];
    std::vector<std::string> checkpoints;
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            TimerTick();
            TraceTick(&trace, line);
            if (trace.tick % 100 == 0) checkpoints.push_back(Checkpoint(trace));
        }
    };
    KeyDown(39);
    tick(1);
    KeyUp(39);
    KeyDown(65);  // no key of the game's, received all the same
    tick(150);
    CharTyped(61);
    tick(2);
    CharTyped(27);
    const std::string last = Checkpoint(trace);
    EXPECT_FALSE(DemoRecording());
    EXPECT_EQ(platformCalls.back(), "quit 0");
    KeyDown(38);  // after the close: not recorded
    ASSERT_EQ(checkpoints.size(), 1u);
    EXPECT_THAT(ReadLines(path),
                ElementsAreArray({"# quibo demo version 1", "# program quibo (test)", "# size 640x480",
                                  "# filter bilinear", "# fullscreen 0", "down 39", "tick", "up 39", "down 65",
                                  "tick 99", checkpoints[0].c_str(), "tick 51", "char 61", "tick 2", last.c_str(),
                                  "char 27"}));
}

TEST_F(DemoTest, APauseRecordsTheReleasesAndKeysButNoTicks) {
    const std::string path = dir + "/rec.txt";
    ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
    BeginDemoRecording();
    KeyDown(37);
    KeyDown(90);
    TimerTick();
    SetPaused(1);
    for (int i = 0; i < 3; ++i) TimerTick();
    KeyDown(39);
    TimerTick();
    SetPaused(0);
    TimerTick();
    CharTyped(27);
    // The same game without the pause, for its checkpoint.
    ResetEvents();
    DemoTrace trace;
    char line[kTraceLineSize];
    game.keyLeft = game.keyZ = 1;
    RunTimerTick();
    TraceTick(&trace, line);
    game.keyLeft = game.keyZ = 0;
    game.keyRight = 1;
    RunTimerTick();
    TraceTick(&trace, line);
    EXPECT_THAT(ReadLines(path),
                ElementsAreArray({"# quibo demo version 1", "# program quibo (test)", "# size 640x480",
                                  "# filter bilinear", "# fullscreen 0", "down 37", "down 90", "tick", "up 37",
                                  "up 90", "down 39", "tick", Checkpoint(trace).c_str(), "char 27"}));
}

TEST_F(DemoTest, APlayingDemoIsNeverPaused) {
    const std::string path = Write("play.txt", std::string(kHeader) + "down 39\ntick 3\n");
    ASSERT_EQ(StartFromArguments({"--playdemo", path.c_str()}), 0);
    SetPaused(1);
    EXPECT_FALSE(GamePaused());
    TimerTick();
    EXPECT_EQ(game.viewAngle, 6.0f);
    EXPECT_EQ(game.keyRight, 1);
}

// What the recorder holds is written out once half a second has passed by
// its clock since it last wrote, at the next event or tick, runs of ticks
// cut there; never before.
TEST_F(DemoTest, RecordingIsWrittenOutEveryHalfSecond) {
    // Before its first checkpoint the recording is in the file beside.
    const std::string path = dir + "/flush.txt.recording";
    ASSERT_EQ(StartFromArguments({"--record", (dir + "/flush.txt").c_str()}), 0);
    BeginDemoRecording();
    const std::vector<std::string> header = ReadLines(path);
    ASSERT_EQ(header.size(), 5u);
    auto written = [&] {
        const std::vector<std::string> lines = ReadLines(path);
        return std::vector<std::string>(lines.begin() + 5, lines.end());
    };
    for (int i = 0; i < 5; ++i) TimerTick();
    clockMs = 499;
    TimerTick();
    EXPECT_THAT(written(), ElementsAre());
    clockMs = 500;
    TimerTick();
    EXPECT_THAT(written(), ElementsAre("tick 7"));
    KeyDown(39);
    clockMs = 999;
    TimerTick();
    EXPECT_THAT(written(), ElementsAre("tick 7"));
    clockMs = 1000;
    KeyUp(39);
    EXPECT_THAT(written(), ElementsAre("tick 7", "down 39", "tick", "up 39"));
    CharTyped(27);
}

// A full-screen new game: the box's dismissal is a token of its own, and a
// close request ends the file as Esc does.
TEST_F(DemoTest, RecordingHoldsTheResultsBoxAndTheClose) {
    game.resIndex = 0;
    game.bilinear = 0;
    game.fullScreen = 1;
    game.playerAlive = 0;
    const std::string path = dir + "/box.txt";
    ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
    BeginDemoRecording();
    CharTyped(32);
    TimerTick();
    CloseGame();
    EXPECT_EQ(platformCalls.back(), "quit 0");
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 2, lines.begin() + 5),
                ElementsAre("# size 320x240", "# filter nearest", "# fullscreen 1"));
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 5, lines.end()),
                ElementsAre("char 32", "ok", "tick", StartsWith("# checkpoint 1 0 0 "), "close"));
}

// A recorded game played back through the events: the same trace, tick for
// tick, the keyboard ignored but for Esc, and the end with exit code 0.
TEST_F(DemoTest, PlayingGivesTheRecordedGameBack) {
    const std::string path = dir + "/rec.txt";
    ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
    BeginDemoRecording();
    std::vector<std::string> recorded;
    char line[kTraceLineSize];
    DemoTrace trace;
    auto tick = [&](std::vector<std::string>* lines, int n) {
        for (int i = 0; i < n; ++i) {
            TimerTick();
            TraceTick(&trace, line);
            lines->push_back(line);
        }
    };
    KeyDown(39);
    tick(&recorded, 130);
    KeyUp(39);
    CharTyped(45);
    KeyDown(38);
    tick(&recorded, 90);
    CharTyped(27);
    ASSERT_EQ(platformCalls.back(), "quit 0");

    ResetEvents();
    ASSERT_EQ(StartFromArguments({"--playdemo", path.c_str()}), 0);
    trace = DemoTrace{};
    std::vector<std::string> played;
    for (int i = 0; i < 1000 && (platformCalls.empty() || platformCalls.back() != "quit 0"); ++i) {
        KeyDown(37);
        CharTyped(43);
        const size_t before = platformCalls.size();
        TimerTick();
        // A timer event that played a tick showed its title.
        if (platformCalls.size() > before && platformCalls[before].rfind("title ", 0) == 0) {
            TraceTick(&trace, line);
            played.push_back(line);
        }
    }
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(platformCalls.back(), "quit 0");
    EXPECT_EQ(std::count(platformCalls.begin(), platformCalls.end(), "quit 0"), 1);
}

// A demo changed since it was checked stops at the line that no longer reads,
// with exit code 2; nothing of it plays while the error is shown, though
// timer events come meanwhile.
TEST_F(DemoTest, ADemoChangedSinceItsStartEndsAtTheBadLine) {
    // Comments put the changed lines far past what the reader's stream holds.
    std::string played = std::string(kHeader) + "tick\n";
    for (int i = 0; i < 100; ++i) played += "# " + std::string(150, 'x') + "\n";
    const std::string path = Write("changed.txt", played + "tick\ntick\n");
    ASSERT_EQ(StartFromArguments({"--playdemo", path.c_str()}), 0);
    Write("changed.txt", played + "bogus\ntick 5\n");
    timerInErrorBox = true;
    TimerTick();
    TimerTick();
    TimerTick();
    ASSERT_EQ(platformCalls.size(), 6u);
    EXPECT_THAT(platformCalls[0], StartsWith("title "));
    EXPECT_THAT(platformCalls[1], StartsWith("error " + path + ": line 107: "));
    EXPECT_THAT(std::vector<std::string>(platformCalls.begin() + 2, platformCalls.end()),
                ElementsAre("display 0x0x16", "show cursor", "stop timer", "quit 2"));
}

// The tick of the last checkpoint in the file, 0 for none.
std::int64_t LastCheckpoint(const std::string& path) {
    std::int64_t tick = 0;
    for (const std::string& line : ReadLines(path)) {
        long long value = 0;
        if (std::sscanf(line.c_str(), "# checkpoint %lld", &value) == 1) tick = value;
    }
    return tick;
}

// Plays a demo as the programs do; the platform calls of the whole play.
std::vector<std::string> PlayBack(const std::string& path) {
    ResetEvents();
    GameOptions options;
    options.playPath = path.c_str();
    if (StartDemo(options, "quibo (test)") != 0) return platformCalls;
    for (int i = 0; i < 100000 && (platformCalls.empty() || platformCalls.back().rfind("quit ", 0) != 0); ++i) {
        TimerTick();
    }
    return platformCalls;
}

// A write that fails (here the file-size limit, as a full disk) stops the
// recording with the file cut back to its last whole checkpoint, which then
// plays to its end; the message names that tick and the game ends with 1.
TEST_F(DemoTest, AFailedWriteLeavesTheFileAtItsLastWholeCheckpoint) {
    const std::string path = dir + "/limited.txt";
    ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
    BeginDemoRecording();
    int events = 0;
    // The recorder's clock moves as the game's timer does.
    auto play = [&] {
        KeyDown(events % 2 ? 37 : 39);
        TimerTick();
        clockMs += 10;
        KeyUp(events % 2 ? 37 : 39);
        ++events;
    };
    // Until a timed write has put two checkpoints into the file.
    for (int i = 0; i < 200000 && LastCheckpoint(path) < 200; ++i) play();
    ASSERT_GE(LastCheckpoint(path), 200);
    const auto size = std::filesystem::file_size(path);
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit low = old;
    low.rlim_cur = size + 100;
    // Ignored by the recorder: the write fails with EFBIG.
    ASSERT_EQ(std::signal(SIGXFSZ, SIG_IGN), SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    for (int i = 0; i < 200000 && DemoRecording(); ++i) play();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_FALSE(DemoRecording());
    CharTyped(27);
    EXPECT_EQ(platformCalls.back(), "quit 1");
    const std::int64_t held = LastCheckpoint(path);
    EXPECT_GE(held, 200);
    std::vector<std::string> errors;
    for (const std::string& call : platformCalls) {
        if (call.rfind("error ", 0) == 0) errors.push_back(call);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "error cannot write demo file " + path + ": " + std::strerror(EFBIG) +
                             "; recording stopped; the file holds the game up to tick " + std::to_string(held));
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), StartsWith("# checkpoint " + std::to_string(held) + " "));
    EXPECT_LE(std::filesystem::file_size(path), size + 100);
    const std::vector<std::string> played = PlayBack(path);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), "quit 0");
    for (const std::string& call : played) EXPECT_THAT(call, testing::Not(StartsWith("error ")));
}

// A header that cannot be written leaves the file named as it was (none,
// or the old demo), not a cut line, and nothing beside it.
TEST_F(DemoTest, AHeaderThatCannotBeWrittenLeavesTheFileAsItWas) {
    const std::string old = std::string(kHeader) + "tick 3\nchar 27\n";
    for (const bool there : {false, true}) {
        SCOPED_TRACE(there ? "an old demo" : "no file");
        ResetEvents();
        const std::string path = dir + (there ? "/old.txt" : "/none.txt");
        if (there) Write("old.txt", old);
        ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
        struct rlimit limit;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlim_t was = limit.rlim_cur;
        limit.rlim_cur = 20;
        // The recorder's open has SIGXFSZ ignored: the write fails instead.
        ASSERT_EQ(std::signal(SIGXFSZ, SIG_IGN), SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        BeginDemoRecording();
        limit.rlim_cur = was;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_FALSE(DemoRecording());
        EXPECT_THAT(platformCalls, ElementsAre("error cannot write demo file " + path + ": " +
                                               std::strerror(EFBIG) + "; recording stopped; the file is left as it was"));
        EXPECT_EQ(std::filesystem::exists(path), there);
        if (there) {
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
        }
        EXPECT_FALSE(std::filesystem::exists(path + ".recording"));
        TimerTick();
        CharTyped(27);
        EXPECT_EQ(platformCalls.back(), "quit 1");
    }
}

// A FIFO (with or without a writer), a directory, a device or a socket is no
// demo file: refused at once, without waiting on it, in one line.
TEST_F(DemoTest, DemoFilesThatAreNoRegularFilesAreRefusedAtOnce) {
    const std::string fifo = dir + "/fifo.txt";
    const std::string fedFifo = dir + "/fed-fifo.txt";
    const std::string socketPath = dir + "/socket.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(fedFifo.c_str(), 0600), 0);
    const int writer = open(fedFifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, kHeader, sizeof kHeader - 1), static_cast<ssize_t>(sizeof kHeader - 1));
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A refusal that waited would end the whole test here.
    alarm(60);
    const std::string paths[] = {fifo, fedFifo, dir, "/dev/null", "/dev/full", socketPath};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        platformCalls.clear();
        EXPECT_EQ(StartFromArguments({"--playdemo", path.c_str()}), 2);
        EXPECT_THAT(platformCalls, ElementsAre("error cannot read demo file " + path + ": not a regular file"));
        EXPECT_FALSE(DemoPlaying());
        platformCalls.clear();
        EXPECT_EQ(StartFromArguments({"--record", path.c_str()}), 1);
        EXPECT_THAT(platformCalls, ElementsAre("error cannot create demo file " + path + ": not a regular file"));
        EXPECT_FALSE(DemoRecording());
    }
    alarm(0);
    close(writer);
    close(listener);
}

// A file that is there is replaced only when it is a demo (or empty); any
// other file is left byte for byte, before the setup dialog.
TEST_F(DemoTest, RecordingReplacesOnlyADemo) {
    struct Case {
        const char* name;
        std::string text;
        int exitCode;
    };
    const Case cases[] = {
        {"model", "#VRML V1.0 ascii\nSeparator {\n}\n", 1},
        {"picture", std::string("BM\x36\x10\0\0", 6), 1},
        {"notes under a version line", "# quibo demo version 1 - my precious notes\nsecret\n", 1},
        {"a version line alone", "# quibo demo version 1\n", 1},
        {"a damaged header", "# quibo demo version 1\n# program quibo (Linux)\n# size 640x481\n", 1},
        {"a header that says its size twice", "# quibo demo version 1\n# size 640x480\n# size 640x480\n", 1},
        {"a demo after a byte-order mark", "\xef\xbb\xbf" + std::string(kHeader) + "tick\n", 1},
        {"a demo cut in its first event", std::string(kHeader) + "tic", 1},
        {"a demo cut later", std::string(kHeader) + "tick\ntic", 0},
        {"demo", std::string(kHeader) + "tick 3\nchar 27\n", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platformCalls.clear();
        const std::string path = Write(c.name, c.text);
        EXPECT_EQ(StartFromArguments({"--record", path.c_str()}), c.exitCode);
        if (c.exitCode) {
            EXPECT_THAT(platformCalls, ElementsAre("error cannot create demo file " + path +
                                                   ": the file is there and is not a demo; it is left as it is"));
            EXPECT_FALSE(DemoRecording());
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
            continue;
        }
        EXPECT_TRUE(platformCalls.empty());
        BeginDemoRecording();
        CharTyped(27);
        EXPECT_THAT(ReadLines(path), ElementsAre("# quibo demo version 1", "# program quibo (test)",
                                                 "# size 640x480", "# filter bilinear", "# fullscreen 0",
                                                 "# checkpoint 0 0 0 cbf29ce484222325", "char 27"));
        ResetEvents();
    }
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The recording goes into a file beside the one named, which it takes the
// place of once its first checkpoint is written out: until then an old demo
// is there byte for byte.
TEST_F(DemoTest, AnOldDemoStaysUntilTheFirstCheckpointIsWritten) {
    const std::string old = std::string(kHeader) + "tick 3\nchar 27\n";
    const std::string path = Write("old.txt", old);
    const std::string beside = path + ".recording";
    ASSERT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
    EXPECT_TRUE(std::filesystem::exists(beside));
    BeginDemoRecording();
    EXPECT_EQ(ReadLines(beside).size(), 5u);
    // Written out, but into the file beside.
    for (int i = 0; i < 50; ++i) TimerTick();
    clockMs = 600;
    TimerTick();
    EXPECT_EQ(ReadLines(beside).back(), "tick 51");
    EXPECT_EQ(Contents(path), old);
    // The first checkpoint, held until the next write.
    for (int i = 0; i < 49; ++i) TimerTick();
    EXPECT_EQ(Contents(path), old);
    clockMs = 1200;
    KeyDown(39);
    EXPECT_FALSE(std::filesystem::exists(beside));
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[4], "# fullscreen 0");
    EXPECT_EQ(lines[6], "tick 49");
    EXPECT_THAT(lines[7], StartsWith("# checkpoint 100 "));
    EXPECT_EQ(lines[8], "down 39");
    CharTyped(27);
    EXPECT_EQ(platformCalls.back(), "quit 0");
    EXPECT_EQ(PlayBack(path).back(), "quit 0");
}

// A name relative to the folder the program started in still names that
// file once the program has gone into its data folder.
TEST_F(DemoTest, ARelativeNameIsRecordedWhereTheProgramStarted) {
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    ASSERT_EQ(StartFromArguments({"--record", "relative.txt"}), 0);
    std::filesystem::current_path("/");
    BeginDemoRecording();
    CharTyped(27);
    std::filesystem::current_path(start);
    EXPECT_EQ(platformCalls.back(), "quit 0");
    EXPECT_EQ(ReadLines(dir + "/relative.txt").size(), 7u);
    EXPECT_FALSE(std::filesystem::exists(dir + "/relative.txt.recording"));
}

// While one program records into a file, a second is refused and the file
// is untouched, before the first has put its recording in place (it holds the
// file beside) and after (it holds the file named); a demo that a program
// records into does not play, as it may still grow. Once the first has
// closed its file, it may be recorded and played again.
TEST_F(DemoTest, AFileARecorderHoldsIsNeitherRecordedNorPlayed) {
    const std::string text = std::string(kHeader) + "tick\n";
    for (const char* held : {".recording", ""}) {
        SCOPED_TRACE(*held ? "before the first checkpoint" : "after it");
        ResetEvents();
        const std::string path = Write("busy.txt", text);
        std::uint64_t size = 0;
        FileStatus status;
        FILE* first = OpenRecordFile((path + held).c_str(), &size, &status);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(status, FileStatus::Opened);
        EXPECT_EQ(StartFromArguments({"--record", path.c_str()}), 1);
        EXPECT_EQ(StartFromArguments({"--playdemo", path.c_str()}), *held ? 0 : 2);
        const std::string refused = "error cannot create demo file " + path + ": ";
        if (*held) {
            EXPECT_THAT(platformCalls, ElementsAre(refused + "another program is recording into it"));
        } else {
            EXPECT_THAT(platformCalls,
                        ElementsAre(refused + "another program is recording into it",
                                    "error cannot read demo file " + path + ": another program is recording into it"));
        }
        EXPECT_FALSE(DemoRecording());
        EXPECT_EQ(Contents(path), text);
        std::fclose(first);
        std::remove((path + ".recording").c_str());
        platformCalls.clear();
        EXPECT_EQ(StartFromArguments({"--playdemo", path.c_str()}), 0);
        EXPECT_EQ(StartFromArguments({"--record", path.c_str()}), 0);
        EXPECT_TRUE(platformCalls.empty());
        BeginDemoRecording();
        CharTyped(27);
        EXPECT_EQ(ReadLines(path).back(), "char 27");
    }
}

// Line and tick counters hold what a long file makes of them: past 2^31
// lines and ticks the errors still name the right line and tick.
TEST_F(DemoTest, LineAndTickCountersPassTwoToTheThirtyOne) {
    FILE* file = std::fopen(Write("long.txt", std::string(kHeader) + "\n\ntick 100\n# checkpoint 2147483700 0 0 "
                                                                     "0123456789abcdef\ntick 100\njump\n")
                                .c_str(),
                            "rb");
    ASSERT_NE(file, nullptr);
    DemoReader reader;
    reader.stream = file;
    reader.line = 2147483640;
    reader.ticks = 2147483600;
    reader.checkpointDue = 2147483700;
    DemoSettings settings;
    char error[kDemoErrorSize] = "";
    ASSERT_TRUE(ReadDemoHeader(&reader, &settings, error)) << error;
    DemoItem item;
    ASSERT_TRUE(ReadDemoItem(&reader, &item, error)) << error;
    EXPECT_EQ(item.command.value, 100);
    ASSERT_TRUE(ReadDemoItem(&reader, &item, error)) << error;
    EXPECT_EQ(item.checkpoint.tick, 2147483700);
    ASSERT_TRUE(ReadDemoItem(&reader, &item, error)) << error;
    EXPECT_EQ(reader.ticks, 2147483800);
    EXPECT_FALSE(ReadDemoItem(&reader, &item, error));
    EXPECT_STREQ(error, "line 2147483651: unknown token 'jump'");
    std::fclose(file);
    char line[kTraceLineSize];
    FormatTrace(line, kTraceLineSize, 3000000000);
    EXPECT_THAT(line, StartsWith("tick 3000000000 0 0 0 "));
}

}  // namespace
