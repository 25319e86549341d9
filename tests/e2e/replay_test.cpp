// Runs the real quibo-replay program on scripts and reads its trace, exit
// code and saved frames.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scene_files.h"
#include "tools/support/temp_dir.h"

namespace {

using testing::HasSubstr;

struct ReplayRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout
    std::string errors;              // stderr
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each run of the program is stopped after this many seconds. The limit only
// bounds how long a failing run takes, so it is set for a machine busy many
// times over: the 2^31-line demo alone takes about 10 s of processor time.
const std::string kRunLimit = "600";

// A data directory of our own: plain-colour images and small models.
class ReplayTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        data = dir + "/data";
        ASSERT_TRUE(std::filesystem::create_directory(data));
        WriteSolidBmp(data + "/floor.bmp", 8, 8, 200, 200, 200);
        WriteSolidBmp(data + "/wall.bmp", 8, 8, 100, 150, 200);
        WriteSolidBmp(data + "/flare.bmp", 8, 8, 255, 255, 255);
        WriteModel(data + "/robot.wrl", {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 1.5f, 0.2f}});
        WriteModel(data + "/score.wrl", {{-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}});
    }

    // Runs the program in dir with the script on stdin; one that has not
    // ended within the limit is stopped and fails with code 124.
    ReplayRun Replay(const std::string& args, const std::string& script) {
        std::ofstream file(dir + "/script.txt");
        file << script;
        file.close();
        EXPECT_TRUE(file) << "cannot write the script";
        const std::string command = "cd '" + dir + "' && timeout " + kRunLimit + " '" QUIBO_REPLAY "' " + args +
                                    " < script.txt > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        ReplayRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream out(ReadFile(dir + "/out.txt"));
        for (std::string line; std::getline(out, line);) run.lines.push_back(line);
        run.errors = ReadFile(dir + "/err.txt");
        return run;
    }

    // Runs a shell command in dir, with QUIBO_REPLAY for the program; its
    // exit code and stderr. The program is stopped after a limit (code 124).
    ReplayRun Shell(const std::string& command) {
        const std::string line = "cd '" + dir + "' && QUIBO_REPLAY='" QUIBO_REPLAY "' timeout " + kRunLimit +
                                 " sh -c '" + command + "' 2> err.txt";
        const int status = std::system(line.c_str());
        ReplayRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = ReadFile(dir + "/err.txt");
        return run;
    }

    TempDir temp{"quibo-replay-"};
    const std::string dir = temp.path;
    std::string data;
};

// Field k of a trace line: 0 is "tick", 1 the tick number, 4 viewAngle,
// 15 playerAlive, 24 diffuseRed.
std::string Field(const std::string& line, int k) {
    std::istringstream words(line);
    std::string word;
    for (int i = 0; i <= k && words >> word;) ++i;
    return word;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // top row first
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture ReadPng(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb = rgb;
    return picture;
}

TEST_F(ReplayTest, FirstTickMovesBothRobotsTowardTheirTargets) {
    const ReplayRun run = Replay("--data data", "tick\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Robot 0 hunts the player at the centre, robot 1 heads for the prize at
    // (2, 2): 0.076 along each axis and 3 degrees of turn; the prize spins 2,
    // the tilt swings by 0.7 and the flare grows by 0.1.
    EXPECT_THAT(run.lines, testing::ElementsAre(
                               "tick 1 0 0 0 0 0 0 2 2 2 0.699999988 0.699999988 0.400000006 0 1 0 0 "
                               "3.92400002 3.92400002 3 -3.92400002 -3.92400002 3 0.400000006"));
}

TEST_F(ReplayTest, RightTurnSetsTheStepVector) {
    const ReplayRun run = Replay("--data data", "down 39 # right arrow\ntick up 39 tick\n");
    ASSERT_EQ(run.lines.size(), 2u) << run.errors;
    for (const std::string& line : run.lines) {
        EXPECT_EQ(Field(line, 4), "6");
        EXPECT_EQ(Field(line, 5), "276");
        EXPECT_EQ(Field(line, 6), "0.0261321161");   // 0.026132116
        EXPECT_EQ(Field(line, 7), "-0.248630479");   // -0.24863048
    }
    EXPECT_EQ(Field(run.lines[0], 1), "1");
    EXPECT_EQ(Field(run.lines[1], 1), "2");
}

// Long play: 47,393 left turns keep the whole angle, 16,777,122, with the
// trace it always had; the tick that takes it to 2^24 or more leaves
// 47,394 x 354 within one turn, 36, with the step of 36 reached from 0 by
// right turns, and the right turns after it add 6 each. The frames are 8 x 8
// and drawn in the program's own thread, which is quicker for so many.
TEST_F(ReplayTest, TheTickThatReaches2To24WrapsTheViewAngle) {
    ASSERT_EQ(setenv("LP_NUM_THREADS", "0", 1), 0);
    const ReplayRun run = Replay("--data data --size 8x8", "down 37 tick 47394 up 37 down 39 tick 2\n");
    const ReplayRun fromZero = Replay("--data data --size 8x8", "down 39 tick 8\n");
    unsetenv("LP_NUM_THREADS");
    ASSERT_EQ(run.lines.size(), 47396u) << run.errors;
    ASSERT_EQ(fromZero.lines.size(), 8u) << fromZero.errors;
    const std::string& last = run.lines[47392];
    EXPECT_EQ(Field(last, 1), "47393");
    EXPECT_EQ(Field(last, 4), "16777122");
    EXPECT_EQ(Field(last, 5), "16777392");
    EXPECT_EQ(Field(last, 6), "0.167282656");
    EXPECT_EQ(Field(last, 7), "-0.185786203");
    EXPECT_EQ(Field(run.lines[47393], 4), "36");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        for (int field = 4; field <= 7; ++field) {
            EXPECT_EQ(Field(run.lines[47393 + k], field), Field(fromZero.lines[5 + k], field)) << field;
        }
    }
}

TEST_F(ReplayTest, BrightnessShowsInTheLastField) {
    const ReplayRun run = Replay("--data data", "char 43 tick char 45 char 95 tick\n");
    ASSERT_EQ(run.lines.size(), 2u) << run.errors;
    EXPECT_EQ(Field(run.lines[0], 24), "0.5");
    EXPECT_EQ(Field(run.lines[1], 24), "0.300000012");
}

TEST_F(ReplayTest, TwoRunsOfOneScriptGiveTheSameTrace) {
    const std::string script =
        "down 38 tick 20 down 39 tick 15 up 39 down 17 tick 40 up 38 up 17 tick 150 char 32 tick 60\n";
    const ReplayRun first = Replay("--data data", script);
    const ReplayRun second = Replay("--data data", script);
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(first.lines.size(), 285u);
    EXPECT_EQ(first.lines, second.lines);
}

TEST_F(ReplayTest, CloseAndEscEndTheRunWithoutReadingFurther) {
    const char* scripts[] = {"tick close tick nonsense", "tick 2 char 27 tick 5", "close"};
    const size_t ticks[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(scripts[i]);
        const ReplayRun run = Replay("--data data", scripts[i]);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_EQ(run.lines.size(), ticks[i] + 1);
        EXPECT_EQ(run.lines.back(), "closed");
    }
}

TEST_F(ReplayTest, BadTokensFailWithOneLineOnStderr) {
    const char* scripts[] = {"tick jump", "down", "down x", "char 4.5", "up -3", "tick -1",
                             "tick 0", "down 99999999999"};
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const ReplayRun run = Replay("--data data", script);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_THAT(run.errors, HasSubstr("quibo-replay"));
    }
}

// A script or demo named on the command line is a regular file: a FIFO
// (with or without a writer), a directory or a device is refused at once.
TEST_F(ReplayTest, ScriptsThatAreNoRegularFilesAreRefusedAtOnce) {
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir + "/fed").c_str(), 0600), 0);
    const int writer = open((dir + "/fed").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const char demo[] = "# quibo demo version 1\n";
    ASSERT_EQ(write(writer, demo, sizeof demo - 1), static_cast<ssize_t>(sizeof demo - 1));
    for (const char* name : {"fifo", "fed", "data", "/dev/zero"}) {
        for (const char* verify : {"", "--verify "}) {
            SCOPED_TRACE(std::string(verify) + name);
            const ReplayRun run = Shell(std::string("\"$QUIBO_REPLAY\" --data data ") + verify + name + " < /dev/null");
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.errors, std::string("quibo-replay: cannot read script ") + name + ": not a regular file\n");
        }
    }
    close(writer);
}

// A script from standard input is bounded: no token longer than the format's
// longest, no more text than the largest model; a pipe still serves.
TEST_F(ReplayTest, TheScriptFromStandardInputIsBounded) {
    const struct {
        const char* command;
        int exitCode;
        const char* says;
    } cases[] = {
        {"\"$QUIBO_REPLAY\" --data data < /dev/zero", 2,
         "quibo-replay: the script from standard input is larger than 256 MB\n"},
        {"yes tick | \"$QUIBO_REPLAY\" --data data > /dev/null", 2,
         "quibo-replay: the script from standard input is larger than 256 MB\n"},
        {"truncate -s 1G zeros && \"$QUIBO_REPLAY\" --data data < zeros", 2,
         "quibo-replay: line 1: a token longer than 32 characters\n"},
        {"printf \"tick\\n\\n%040d\" 7 > long && \"$QUIBO_REPLAY\" --data data < long > /dev/null", 2,
         "quibo-replay: line 3: a token longer than 32 characters\n"},
        {"printf \"tick 2 close\" | \"$QUIBO_REPLAY\" --data data > /dev/null", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const ReplayRun run = Shell(c.command);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.errors, c.says);
    }
}

// A trace that cannot be written is a failure, whether a line's write or the
// close at the end fails; the first write that fails ends the run (a run of
// two billion ticks would not end within the limit).
TEST_F(ReplayTest, ATraceThatCannotBeWrittenIsAFailure) {
    for (const char* script : {"tick", "tick 1000", "tick close", "tick 2000000000"}) {
        SCOPED_TRACE(script);
        const ReplayRun run = Shell(std::string("echo ") + script + " | \"$QUIBO_REPLAY\" --data data > /dev/full");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors, "quibo-replay: cannot write the trace: No space left on device\n");
    }
}

// A demo of 2^31 blank lines: the line counter passes 2^31 and the error
// still names the right line.
TEST_F(ReplayTest, ADemoOfTwoToTheThirtyOneLinesNamesItsLastLine) {
    FILE* file = std::fopen((dir + "/long.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string header = "# quibo demo version 1\n# size 640x480\n# filter bilinear\n# fullscreen 0\n";
    ASSERT_EQ(std::fwrite(header.data(), 1, header.size(), file), header.size());
    const std::string blank(1 << 20, '\n');
    for (int i = 0; i < 2048; ++i) ASSERT_EQ(std::fwrite(blank.data(), 1, blank.size(), file), blank.size());
    ASSERT_GE(std::fputs("jump\n", file), 0);
    ASSERT_EQ(std::fclose(file), 0);
    const ReplayRun run = Shell("\"$QUIBO_REPLAY\" --verify long.txt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, "quibo-replay: line 2147483653: unknown token 'jump'\n");
}

TEST_F(ReplayTest, BadOptionsFail) {
    const char* options[] = {"--size 640", "--size 0x480", "--size 640x-1", "--save 5", "--save x:a.png",
                             "--save 0:a.png", "--bogus", "--data data no-such-script",
                             "--data no-such-dir"};
    for (const char* args : options) {
        SCOPED_TRACE(args);
        const ReplayRun run = Replay(args, "tick");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.lines.empty());
        EXPECT_FALSE(run.errors.empty());
    }
}

// The run ends with exit code 1 and says which model and why, in one line.
TEST_F(ReplayTest, MissingModelEndsWithExitCodeOne) {
    std::filesystem::remove(data + "/score.wrl");
    const ReplayRun run = Replay("--data data", "tick");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(run.errors, "quibo-replay: cannot open the model file score.wrl: No such file or directory\n");
}

// What the tests put in place of an asset: a pipe nobody writes (which holds
// whoever opens it), a directory, or a sparse file too large to be read.
enum class Stand { Fifo, Directory, Oversize };

const struct {
    Stand stand;
    const char* what;
    const char* reason;  // why a model reader refuses it
} kStands[] = {{Stand::Fifo, "FIFO", "not a regular file"},
               {Stand::Directory, "directory", "not a regular file"},
               {Stand::Oversize, "oversize", "larger than 256 MB"}};

bool MakeStand(Stand stand, const std::string& path, uintmax_t oversize, const std::string& header) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) return false;
    switch (stand) {
        case Stand::Fifo:
            return mkfifo(path.c_str(), 0600) == 0;
        case Stand::Directory:
            return std::filesystem::create_directory(path, error);
        case Stand::Oversize: {
            std::ofstream file(path, std::ios::binary);
            file << header;
            file.close();
            if (!file) return false;
            std::filesystem::resize_file(path, oversize, error);
            return !error;
        }
    }
    return false;
}

// A model that cannot be read ends the run as a missing one does, at once:
// a pipe is not waited on, an oversize file (one byte past 256 MB) not read.
TEST_F(ReplayTest, UnreadableModelsEndWithExitCodeOne) {
    for (const auto& s : kStands) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(MakeStand(s.stand, data + "/robot.wrl", (uintmax_t(256) << 20) + 1, "#VRML V1.0 ascii\n"));
        const ReplayRun run = Replay("--data data", "tick");
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_TRUE(run.lines.empty());
        EXPECT_EQ(run.errors, std::string("quibo-replay: cannot open the model file robot.wrl: ") + s.reason + "\n");
    }
}

// An image that cannot be read is a failed load: the floor goes untextured
// and the game plays. The oversize one is 4 x 178956971 pixels, 2 GiB, whose
// 16-bit copy in GLU would pass a 32-bit size.
TEST_F(ReplayTest, UnreadableImagesLeaveTheFloorBareAndTheGamePlays) {
    std::string header(54, '\0');
    const unsigned char fields[][2] = {{0, 'B'}, {1, 'M'}, {10, 54}, {14, 40}, {18, 4}, {26, 1}, {28, 24}};
    for (const auto& f : fields) header[f[0]] = static_cast<char>(f[1]);
    const uint32_t height = 178956971;
    for (int i = 0; i < 4; ++i) header[22 + i] = static_cast<char>(height >> (8 * i));
    for (const auto& s : kStands) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(MakeStand(s.stand, data + "/floor.bmp", 54 + uintmax_t(12) * height, header));
        std::filesystem::remove(dir + "/floor.png");
        const ReplayRun run = Replay("--data data --size 320x240 --save 1:floor.png", "tick 2");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.lines.size(), 2u);
        const Picture picture = ReadPng(dir + "/floor.png");
        ASSERT_EQ(picture.width, 320);
        // Not the grey floor image's colour: no texture on the floor.
        const unsigned char* floorPixel = picture.At(160, 200);
        EXPECT_FALSE(floorPixel[0] == 200 && floorPixel[1] == 198 && floorPixel[2] == 200)
            << int(floorPixel[0]) << " " << int(floorPixel[1]) << " " << int(floorPixel[2]);
    }
}

// Standing still, the hunting robot catches the player; Space then starts a
// new game. In full screen the results box text goes to stderr, and the box
// is dismissed by the script's ok.
TEST_F(ReplayTest, NewGameAfterCaptureShowsResultsOnlyInFullScreen) {
    for (bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen);
        const ReplayRun run = Replay(fullScreen ? "--data data --fullscreen" : "--data data",
                               "tick 100 char 32 ok tick\n");
        ASSERT_EQ(run.lines.size(), 101u) << run.errors;
        EXPECT_EQ(Field(run.lines[99], 15), "0");  // caught
        EXPECT_EQ(Field(run.lines[100], 15), "1");
        const std::string results =
            "Game results: You " + Field(run.lines[99], 16) + ", Robots " + Field(run.lines[99], 17) + " !\n";
        EXPECT_EQ(run.errors, fullScreen ? results : "");
    }
}

// As in the real programs, the game ticks on under the box, the player still
// caught and the scores kept, until the box is dismissed; ok without a box
// changes nothing.
TEST_F(ReplayTest, FullScreenGameTicksInsideTheResultsBoxUntilOk) {
    const ReplayRun run = Replay("--data data --fullscreen", "ok tick 100 char 32 tick 3 char 32 tick ok tick\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 105u);
    ASSERT_EQ(Field(run.lines[99], 15), "0");
    for (int i = 100; i < 104; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Field(run.lines[i], 15), "0");
        EXPECT_EQ(Field(run.lines[i], 17), Field(run.lines[99], 17));
    }
    EXPECT_EQ(Field(run.lines[104], 15), "1");
    EXPECT_EQ(Field(run.lines[104], 17), "0");
    // One box only: the second Space comes while it is open.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

class ReplayDemoTest : public ReplayTest {
protected:
    void SetUp() override {
        ReplayTest::SetUp();
        // Turns, walks, a capture and a new game in full screen, with its box.
        for (int i = 0; i < 20; ++i) events.push_back("tick");
        events.push_back("down 39");
        for (int i = 0; i < 16; ++i) events.push_back("tick");
        events.push_back("up 39");
        events.push_back("down 38");
        for (int i = 0; i < 200; ++i) events.push_back("tick");
        events.push_back("up 38");
        for (int i = 0; i < 100; ++i) events.push_back("tick");
        events.push_back("char 32");
        for (int i = 0; i < 5; ++i) events.push_back("tick");
        events.push_back("ok");
        for (int i = 0; i < 59; ++i) events.push_back("tick");
        std::string script;
        for (const std::string& event : events) script += event + "\n";
        // The demo of it, as the programs record one: the product's recorder in the replay tool.
        const ReplayRun run = Replay("--data data --fullscreen --record demo.txt", script);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        trace = run.lines;
        recorded = ReadFile(dir + "/demo.txt");
        ASSERT_EQ(trace.size(), 400u);
        ASSERT_EQ(Field(trace[335], 15), "0") << "no capture before the box";
        ASSERT_EQ(Field(trace[340], 15), "0") << "the box did not hold the game";
        ASSERT_EQ(Field(trace[341], 15), "1") << "no new game after ok";
    }

    std::vector<std::string> events;
    std::vector<std::string> trace;
    std::string recorded;
};

// The recorder writes what the programs write: the header of the game's
// settings, the events, a checkpoint after every 100th tick, each the
// scores and the hash of the trace so far; the demo verifies.
TEST_F(ReplayDemoTest, TheRecorderWritesTheGameAsTheProgramsDo) {
    EXPECT_EQ(recorded.rfind("# quibo demo version 1\n# program quibo-replay\n# size 640x480\n# filter bilinear\n"
                             "# fullscreen 1\ntick 20\ndown 39\ntick 16\nup 39\ndown 38\n", 0),
              0u) << recorded;
    for (int tick : {100, 200, 300, 400}) {
        SCOPED_TRACE(tick);
        const std::string& line = trace[tick - 1];
        EXPECT_THAT(recorded, HasSubstr("# checkpoint " + std::to_string(tick) + " " + Field(line, 16) + " " +
                                        Field(line, 17) + " "));
    }
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '#'), 5 + 4) << recorded;
    // The ok after the box's Space is there; an ok without a box is not.
    EXPECT_THAT(recorded, HasSubstr("char 32\ntick 5\nok\n"));
    const ReplayRun stray = Replay("--data data --record stray.txt", "ok\ntick\nok\n");
    EXPECT_EQ(stray.exitCode, 0) << stray.errors;
    EXPECT_EQ(ReadFile(dir + "/stray.txt").find("ok"), std::string::npos);
    // The same script records the same demo, whatever the machine's pace.
    std::string script;
    for (const std::string& event : events) script += event + "\n";
    ASSERT_EQ(Replay("--data data --fullscreen --record again.txt", script).exitCode, 0);
    EXPECT_EQ(ReadFile(dir + "/again.txt"), recorded);
}

// As the programs' --record: a file that is no demo is left as it is (1); a
// size the game does not offer cannot be in a demo's header, and a timed
// demo records nothing (2).
TEST_F(ReplayTest, ARecordingIsRefusedWhereTheProgramsRefuseIt) {
    std::ofstream(dir + "/notes.txt") << "my notes\n";
    const struct {
        const char* args;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--data data --record notes.txt", 1, "cannot create demo file notes.txt: the file is there and is not a demo"},
        {"--data data --size 641x480 --record new.txt", 2, "a demo is recorded at a window size the game offers"},
        {"--timedemo short.txt --record new.txt", 2, "--timedemo plays its demo alone, not with '--record'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ReplayRun run = Replay(c.args, "tick 5\n");
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.errors, HasSubstr(c.says));
        EXPECT_TRUE(run.lines.empty());
    }
    EXPECT_EQ(ReadFile(dir + "/notes.txt"), "my notes\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/new.txt"));
}

TEST_F(ReplayDemoTest, ADemoVerifiesAndPlaysAsItsScript) {
    const std::string demo = recorded;
    for (const char* args : {"--data data --verify script.txt", "--data data --verify", "--data data script.txt"}) {
        SCOPED_TRACE(args);
        const ReplayRun run = Replay(args, demo);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.lines, trace);
    }
}

// The first checkpoint that differs names its tick: the one at or after the
// changed event's.
TEST_F(ReplayDemoTest, AChangedDemoFailsAtTheFirstCheckpointItMisses) {
    struct Case {
        std::string from, to;
        const char* says;
    };
    const Case cases[] = {
        {"down 39", "down 37", "tick 100\n"},                   // the turn at tick 20 goes the other way
        {"up 38", "char 43", "tick 300\n"},                     // brighter at tick 236 instead
        {"tick 5\nok\ntick 9", "tick 6\nok\ntick 8", "tick 400\n"},   // the box one tick longer
        {"ok", "", "tick 400\n"},                              // never dismissed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string demo = recorded;
        const size_t at = demo.find(c.from + "\n");
        ASSERT_NE(at, std::string::npos);
        demo.replace(at, c.from.size(), c.to);
        const ReplayRun run = Replay("--data data --verify script.txt", demo);
        EXPECT_EQ(run.exitCode, 1);
        // One line (after the box's, if it came): the mismatch, with the tick.
        EXPECT_THAT(run.errors, testing::MatchesRegex("(Game results: You 0, Robots [0-9]+ !\n)?quibo-replay: line "
                                                      "[0-9]+: the game differs from the checkpoint at " +
                                                      std::string(c.says)));
        // Without --verify the demo plays on to its end.
        EXPECT_EQ(Replay("--data data script.txt", demo).exitCode, 0);
    }
}

TEST_F(ReplayDemoTest, BadDemosAndPlainScriptsWithVerifyAreErrors) {
    std::string demo = recorded;
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        // As the programs say it: a plain script or a byte-order mark is no demo.
        {"tick 3\n", "quibo-replay: line 1: not a demo: it does not start with '# quibo demo version'"},
        {"\xef\xbb\xbf" + demo, "quibo-replay: line 1: not a demo: it does not start with '# quibo demo version'"},
        {"# quibo demo version 7\n", "line 1: demo format version 7 is newer"},
        {demo + "jump\n", "unknown token 'jump'"},
        {demo.substr(0, demo.size() - 20), "the line is cut off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ReplayRun run = Replay("--data data --verify script.txt", c.text);
        EXPECT_EQ(run.exitCode, 2);
        // The whole demo is read before the first tick.
        EXPECT_TRUE(run.lines.empty());
        EXPECT_THAT(run.errors, HasSubstr(c.says));
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
}

// The game's own models cut at 10 seeded points inside their outer node:
// each cut is named once, with the objects read, and the demo still
// verifies; the whole models give no word.
TEST_F(ReplayDemoTest, ACutModelIsNamedOnceAndTheDemoStillVerifies) {
    if (!std::filesystem::exists(QUIBO_DATA_DIR "/robot.wrl")) GTEST_SKIP() << "no game assets yet";
    const std::string cut = dir + "/cut";
    ASSERT_TRUE(std::filesystem::create_directory(cut));
    for (const auto& entry : std::filesystem::directory_iterator(QUIBO_DATA_DIR)) {
        std::filesystem::copy_file(entry.path(), cut + "/" + entry.path().filename().string());
    }
    const std::string demo = recorded;
    auto play = [&] {
        const ReplayRun run = Replay("--data cut --verify script.txt", demo);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.lines, trace);
        return run.errors;
    };
    const std::string results = play();
    EXPECT_THAT(results, testing::MatchesRegex("Game results: [^\n]*\n"));
    std::mt19937 random(20270102);
    for (const char* name : {"robot.wrl", "score.wrl"}) {
        const std::string whole = ReadFile(std::string(QUIBO_DATA_DIR "/") + name);
        const size_t first = whole.find('{');
        const size_t last = whole.rfind('}');
        ASSERT_LT(first, last);
        std::uniform_int_distribution<size_t> at(first + 1, last);
        for (int i = 0; i < 10; ++i) {
            const size_t length = at(random);
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(length));
            std::ofstream(cut + "/" + name, std::ios::binary) << whole.substr(0, length);
            EXPECT_THAT(play(), testing::MatchesRegex("quibo-replay: " + std::string(name) +
                                                      ": cut short \\(it ends inside a node\\); [0-9]+ objects? "
                                                      "read\n" + results));
        }
        std::ofstream(cut + "/" + name, std::ios::binary) << whole;
    }
}

// The table of headers that say a thing twice, which every program is held
// to: each case's demo and what the reader says of it (empty: it plays).
struct HeaderCase {
    std::string name;
    std::string demo;
    std::string says;
};

std::vector<HeaderCase> HeaderCases() {
    const std::string here = QUIBO_DATA_DIR "/../tests/e2e/";
    std::istringstream shortDemo(ReadFile(here + "short_demo.txt"));
    std::vector<std::string> events;
    for (std::string line; std::getline(shortDemo, line);) {
        if (line[0] != '#' || !events.empty()) events.push_back(line);
    }
    std::map<char, std::string> lines = {{'E', events[0]}};
    std::vector<HeaderCase> cases;
    std::istringstream table(ReadFile(here + "header_twice.txt"));
    for (std::string row; std::getline(table, row);) {
        if (row.rfind("= ", 0) == 0) lines[row[2]] = row.substr(4);
        if (row.empty() || row[0] == '#' || row[0] == '=') continue;
        HeaderCase c;
        std::istringstream fields(row);
        std::string codes;
        std::getline(fields, c.name, '|');
        std::getline(fields, codes, '|');
        std::getline(fields, c.says);
        for (const char code : codes) c.demo += lines.at(code) + "\n";
        for (size_t i = 1; i < events.size(); ++i) c.demo += events[i] + "\n";
        cases.push_back(c);
    }
    return cases;
}

TEST_F(ReplayTest, AHeaderThatSaysAThingTwiceIsRefusedAtTheSecond) {
    const std::vector<HeaderCase> cases = HeaderCases();
    ASSERT_EQ(cases.size(), 8u);
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* verify : {"--verify ", ""}) {
            const ReplayRun run = Replay(std::string("--data data ") + verify + "script.txt", c.demo);
            if (c.says.empty()) {
                EXPECT_EQ(run.exitCode, 0) << run.errors;
                EXPECT_EQ(run.lines.back(), "closed");
                EXPECT_EQ(run.errors, "");
            } else {
                EXPECT_EQ(run.exitCode, 2);
                EXPECT_TRUE(run.lines.empty());
                EXPECT_EQ(run.errors, "quibo-replay: " + c.says + "\n");
            }
        }
    }
}

TEST_F(ReplayTest, SavedFrameShowsTheArena) {
    const ReplayRun run = Replay("--data data --size 320x240 --save 1:first.png --save 3:third.png", "tick 3");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Picture picture = ReadPng(dir + "/first.png");
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 240);
    struct Probe {
        int x, y;
        unsigned char r, g, b;
    };
    const Probe probes[] = {
        {160, 200, 200, 198, 200},  // floor below the centre, tinted by 0.99 green
        {160, 90, 100, 150, 200},   // the wall straight ahead, untinted
        {160, 5, 120, 120, 120},    // the ceiling at 0.6
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        const unsigned char* px = picture.At(p.x, p.y);
        EXPECT_EQ(px[0], p.r);
        EXPECT_EQ(px[1], p.g);
        EXPECT_EQ(px[2], p.b);
    }
    EXPECT_EQ(ReadPng(dir + "/third.png").width, 320);
}

TEST_F(ReplayTest, FrameNeverDrawnIsAnError) {
    const ReplayRun run = Replay("--data data --save 5:late.png", "tick 2");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "/late.png"));
}

TEST_F(ReplayTest, PlaysWithTheGamesOwnAssets) {
    if (!std::filesystem::exists(QUIBO_DATA_DIR "/robot.wrl")) GTEST_SKIP() << "no game assets yet";
    const ReplayRun run = Replay("--data '" QUIBO_DATA_DIR "' --save 2:game.png", "down 38 tick 2 close");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.lines.size(), 3u);
    const Picture picture = ReadPng(dir + "/game.png");
    ASSERT_EQ(picture.width, 640);
    const unsigned char* floorPixel = picture.At(320, 440);
    EXPECT_GT(floorPixel[0] + floorPixel[1] + floorPixel[2], 0);
}

}  // namespace
