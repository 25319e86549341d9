/*
 * Drives the game's entry points for keys, typed characters, timer ticks, pausing, closing and
 * starting, then checks what they did to shared globals. The game record, the brightness levels,
 * the recorded platform calls and the frame counter outlive a test, so the fixture resets the
 * events before each one. Input tests mostly copy the game, act, and compare the whole record with
 * the expected copy, so an unwanted side effect fails too. The start tests add a temporary
 * directory of small scene files and make it the working directory, since the start opens its
 * files by bare name.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "gl/gl.h"
#include "render/render.h"
#include "shell/events.h"
#include "shell/start.h"
#include "tests/support/game_builder.h"
#include "tests/support/gl_test.h"
#include "tests/support/recording_platform.h"
#include "tests/support/render_test_host.h"
#include "tests/support/scene_files.h"
#include "tools/support/temp_dir.h"
#include "texture/texture.h"

namespace {

using testing::ElementsAre;

// Every field of the record, one by one, so a stray change names its field.
void ExpectSameState(const GameState& want, const GameState& got) {
// The field's own text goes into the failure message, and EXPECT rather than ASSERT lets one run
// list all the differences. randState is not compared here; a test that depends on it has to check
// it separately.
#define SAME(field) EXPECT_EQ(got.field, want.field) << #field
    SAME(playerX); SAME(playerZ); SAME(viewAngle); SAME(moveAngle); SAME(stepX); SAME(stepZ);
    SAME(prizeX); SAME(prizeZ); SAME(prizeSpin); SAME(robotTilt); SAME(robotTiltRate);
    SAME(flareSize); SAME(chaser); SAME(keyLeft); SAME(keyRight); SAME(keyUp); SAME(keyDown);
    SAME(keyCtrl); SAME(keyZ); SAME(keyX); SAME(playerAlive); SAME(fullScreen); SAME(bilinear);
    SAME(resIndex); SAME(scorePlayer); SAME(scoreRobots);
    for (int i = 0; i < 4; ++i) {
        SAME(lightPosition[i]);
        SAME(lightDiffuse[i]);
    }
    for (int i = 0; i < 5; ++i) {
        SAME(resolutions[i][0]);
        SAME(resolutions[i][1]);
    }
    for (int i = 0; i < 2; ++i) {
        SAME(robots[i].x);
        SAME(robots[i].z);
        SAME(robots[i].heading);
    }
#undef SAME
}

class EventsTest : public GLTest {
protected:
    // The GL fixture's set-up comes first, as the tests below read light and texture state back
    // from a live context.
    void SetUp() override {
        GLTest::SetUp();
        ResetEvents();
    }

    // Asks GL itself rather than reading diffuseLevel, so a test can tell a changed variable from
    // a light that was really set.
    static std::vector<float> LightDiffuse() {
        GLfloat d[4];
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, d);
        return {d[0], d[1], d[2], d[3]};
    }
    // Puts something else into the light, so a command is seen to set it.
    static void SpoilLight() {
        // The colour is not grey and its alpha is not 1, so it can match none of the values the
        // brightness test expects.
        const GLfloat other[4] = {0.0f, 0.5f, 0.25f, 0.5f};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, other);
    }
};

TEST_F(EventsTest, MappedKeysSetAndClearTheirFlags) {
    struct Case {
        int key;
        // A pointer to member lets one loop press any key and set the matching flag in the
        // expected record.
        int GameState::*flag;
    };
    // Letter keys arrive as the code of the capital letter: 90 is 'Z' and 88 is 'X'.
    const Case cases[] = {
        {37, &GameState::keyLeft}, {38, &GameState::keyUp},   {39, &GameState::keyRight},
        {40, &GameState::keyDown}, {17, &GameState::keyCtrl}, {90, &GameState::keyZ},
        {88, &GameState::keyX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(IsGameKey(c.key));
        // The copy is taken before the press, so the only difference allowed afterwards is this
        // key's flag, and a key that also touched another field would fail.
        GameState want = game;
        KeyDown(c.key);
        want.*c.flag = 1;
        ExpectSameState(want, game);
        KeyDown(c.key);  // auto-repeat
        ExpectSameState(want, game);
        KeyUp(c.key);
        want.*c.flag = 0;
        ExpectSameState(want, game);
    }
    EXPECT_TRUE(platformCalls.empty());
}

TEST_F(EventsTest, UnmappedKeysChangeNothing) {
    game = MidGame();
    const GameState before = game;
    // Many of these sit right beside a mapped key, to catch a range that is one too wide: 36 and
    // 41 around the arrows, 16 and 18 around 17, 87, 89 and 91 around 88 and 90. 120 and 122 are
    // the small letters x and z, and -1 and 1000 lie outside a byte.
    for (int key : {0, 16, 18, 27, 32, 36, 41, 65, 87, 89, 91, 120, 122, 187, 255, -1, 1000}) {
        EXPECT_FALSE(IsGameKey(key)) << key;
        KeyDown(key);
        KeyUp(key);
    }
    ExpectSameState(before, game);
    EXPECT_TRUE(platformCalls.empty());
}

TEST_F(EventsTest, BrightnessStepsThenHoldsAtItsEnds) {
    struct Case {
        std::vector<int> codes;
        std::vector<float> steps;
    };
    // Brighter stops just above 1, darker just below 0: only red is tested,
    // and the light is set on every press.
    const Case cases[] = {
        {{'+', '='}, {0.5f, 0.6f, 0.70000005f, 0.80000007f, 0.9000001f, 1.0000001f, 1.0000001f}},
        {{'-', '_'}, {0.300000012f, 0.200000018f, 0.100000016f, 1.4901161e-8f, -0.099999987f, -0.099999987f}},
    };
    // The expected values are float sums, compared exactly, so the step must stay a repeated
    // addition of 0.1. Going up, 0.9000001 is still below 1 and steps to 1.0000001, where the next
    // press holds. Going down, 1.4901161e-8 is still above 0 and steps to -0.099999987, then
    // holds.
    for (const Case& c : cases) {
        for (int code : c.codes) {
            SCOPED_TRACE(code);
            // Only the three colours go back to the starting level; alpha is never stepped and is
            // checked to be still 1 after each press.
            for (int i = 0; i < 3; ++i) diffuseLevel[i] = 0.4f;
            for (float want : c.steps) {
                // Spoiled before every press, including the last one of each row, where the level
                // holds and the light must still be set.
                SpoilLight();
                CharTyped(code);
                EXPECT_EQ(diffuseLevel[0], want);
                EXPECT_EQ(diffuseLevel[1], want);
                EXPECT_EQ(diffuseLevel[2], want);
                EXPECT_EQ(diffuseLevel[3], 1.0f);
                // GL keeps light colours unclamped, so levels a little above 1 or below 0 come
                // back as they were given.
                EXPECT_THAT(LightDiffuse(), ElementsAre(want, want, want, 1.0f));
            }
        }
    }
}

TEST_F(EventsTest, OnlyRedIsTested) {
    // Red is below 1, so the step is taken for all three: green goes on to 2.1 although it is past
    // the top, and blue to -2.9 although it is below the bottom.
    diffuseLevel[0] = 0.95f;
    diffuseLevel[1] = 2.0f;
    diffuseLevel[2] = -3.0f;
    CharTyped('+');
    EXPECT_EQ(diffuseLevel[0], 0.95f + 0.1f);
    EXPECT_EQ(diffuseLevel[1], 2.0f + 0.1f);
    EXPECT_EQ(diffuseLevel[2], -3.0f + 0.1f);
}

TEST_F(EventsTest, OtherCharactersAndSpaceWhileAliveChangeNothing) {
    game = MidGame();
    const GameState before = game;
    // Space starts a new game only once the player is dead. 90 is a mapped key when it comes
    // through KeyDown, but as a typed character it does nothing.
    for (int code : {32, 97, 90, 42, 13, 0, 127, 200}) CharTyped(code);
    ExpectSameState(before, game);
    EXPECT_EQ(diffuseLevel[0], 0.4f);
    EXPECT_TRUE(platformCalls.empty());
}

TEST_F(EventsTest, NewGameResetsScoresRobotsAndPlayerOnly) {
    struct Case {
        int fullScreen;
        std::vector<std::string> calls;
    };
    // The results box appears only in full screen; in a window the same new game makes no platform
    // call at all. The text carries the old scores, so it has to be built before they are cleared.
    const Case cases[] = {
        {1, {"results Game results: You 3, Robots 5 !"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullScreen);
        platformCalls.clear();
        game = MidGame();
        game.fullScreen = c.fullScreen;
        // The space bar is ignored while the player lives, so the player must be dead before the
        // new game can start.
        game.playerAlive = 0;
        // Copied after the set-up above and then changed only where a new game may write.
        // Everything else, such as the prize, the angles and the settings, must come through as it
        // was.
        GameState want = game;
        want.playerAlive = 1;
        want.scorePlayer = 0;
        want.scoreRobots = 0;
        want.robots[0] = Robot{4.0f, 4.0f, 0.0f};
        want.robots[1] = Robot{-4.0f, -4.0f, 0.0f};
        want.playerX = 0.0f;
        want.playerZ = 0.0f;
        CharTyped(' ');
        ExpectSameState(want, game);
        EXPECT_EQ(platformCalls, c.calls);
    }
}

// A test leaves the events as a game left them: a scripted results box open,
// the pause on, a desktop size. The reset takes them all back, so the next
// test's new game shows its box and its ticks run.
TEST_F(EventsTest, TheResetLeavesNoBoxOpenAndNoPause) {
    // With this flag set the results text is held for a script to fetch, which is what
    // ScriptedResultsText returns below.
    resultsByScript = 1;
    screenWidth = 1280;
    game.fullScreen = 1;
    game.playerAlive = 0;
    CharTyped(' ');
    // Makes sure the box really is open, since otherwise the check after the reset would pass
    // without proving anything.
    ASSERT_NE(ScriptedResultsText(), nullptr);
    SetPaused(1);
    ResetEvents();
    EXPECT_EQ(ScriptedResultsText(), nullptr);
    EXPECT_FALSE(GamePaused());
    EXPECT_EQ(resultsByScript, 0);
    EXPECT_EQ(screenWidth, 0);
    // The same new game again, now with the flag back at 0, so the results go to the platform. The
    // list must hold that call alone, with nothing left over from before the reset.
    game.fullScreen = 1;
    game.playerAlive = 0;
    CharTyped(' ');
    EXPECT_THAT(platformCalls, ElementsAre("results Game results: You 0, Robots 0 !"));
    EXPECT_EQ(game.playerAlive, 1);
}

TEST_F(EventsTest, EscAndCloseRequestRestoreTheDisplayAndQuit) {
    screenWidth = 1280;
    screenHeight = 1024;
    // Esc works as a typed character; as a key code 27 is unmapped. The exact order is checked:
    // the desktop mode and the cursor come back and the timer stops before the quit.
    CharTyped(27);
    EXPECT_THAT(platformCalls, ElementsAre("display 1280x1024x16", "show cursor", "stop timer", "quit 0"));
    platformCalls.clear();
    game = MidGame();
    const GameState before = game;
    // The close request must give the same calls as Esc, and it leaves the game record untouched.
    CloseGame();
    EXPECT_THAT(platformCalls, ElementsAre("display 1280x1024x16", "show cursor", "stop timer", "quit 0"));
    ExpectSameState(before, game);
}

TEST_F(EventsTest, TimerSetsTheTitleFromTheScoresBeforeTheTick) {
    // The player stands on the prize, so this tick takes it.
    game.scorePlayer = 3;
    game.scoreRobots = 5;
    game.playerX = 2.0f;
    game.playerZ = 2.0f;
    presentedFrames = 0;
    game.randState = 1;
    // The title is made before the tick moves anything, so it still says 3 although this tick
    // raises the score to 4. The new score shows only in the next tick's title.
    TimerTick();
    EXPECT_THAT(platformCalls, ElementsAre("title Quibo! You 3 : Robots 5 !"));
    EXPECT_EQ(game.scorePlayer, 4);
    EXPECT_EQ(presentedFrames, 1);
    TimerTick();
    EXPECT_THAT(platformCalls, ElementsAre("title Quibo! You 3 : Robots 5 !", "title Quibo! You 4 : Robots 5 !"));
    EXPECT_EQ(presentedFrames, 2);
}

// Ticks run unseen draw nothing and leave the game as seen ones do: after a
// capture each frame takes the flicker's number, drawn or not.
TEST_F(EventsTest, AnUnseenTickChangesTheGameAsADrawnOne) {
    // Returns copies, because the next run resets the same globals. The fixed randState and the
    // same robot position make the runs comparable tick by tick.
    const auto run = [](const std::vector<int>& seen) {
        ResetEvents();
        game.randState = 7;
        game.robots[0] = Robot{0.0f, 0.0f, 0.0f};  // on the player: caught at the first tick
        presentedFrames = 0;
        for (int s : seen) TimerTick(s);
        return std::make_pair(game, presentedFrames);
    };
    const auto drawn = run({1, 1, 1, 1, 1, 1});
    // Six ticks as in the first run, but only the third and fifth are seen, hence two presented
    // frames against six.
    const auto mixed = run({0, 0, 1, 0, 1, 0});
    EXPECT_EQ(drawn.first.playerAlive, 0);
    EXPECT_EQ(drawn.second, 6);
    EXPECT_EQ(mixed.second, 2);
    ExpectSameState(drawn.first, mixed.first);
    EXPECT_EQ(mixed.first.randState, drawn.first.randState);
    // A run of no ticks gives the starting number. It must differ, or the equality above would
    // also hold if the ticks never drew a number.
    EXPECT_NE(mixed.first.randState, run({}).first.randState);
}

TEST_F(EventsTest, TimerRunsOneGameTick) {
    // One tick with the right arrow held turns the view by 6, the prize by 2 and the robots by 3.
    // A tick that ran its step twice would show double these values.
    KeyDown(39);
    TimerTick();
    EXPECT_EQ(game.viewAngle, 6.0f);
    EXPECT_EQ(game.prizeSpin, 2.0f);
    EXPECT_EQ(game.robots[0].heading, 3.0f);
}

TEST_F(EventsTest, PauseStopsTheTicksAndLetsGoOfHeldKeys) {
    game.scorePlayer = 3;
    game.scoreRobots = 5;
    for (int key : {37, 17, 90}) KeyDown(key);
    TimerTick();
    // Taken after a tick with the left arrow held, so the last check of this test measures only
    // what happens after the pause.
    const float angle = game.viewAngle;
    platformCalls.clear();
    presentedFrames = 0;
    SetPaused(1);
    EXPECT_TRUE(GamePaused());
    EXPECT_EQ(game.keyLeft, 0);
    EXPECT_EQ(game.keyCtrl, 0);
    EXPECT_EQ(game.keyZ, 0);
    EXPECT_THAT(platformCalls, ElementsAre("title Quibo! You 3 : Robots 5 ! (paused)"));
    const GameState before = game;
    for (int i = 0; i < 5; ++i) TimerTick();
    ExpectSameState(before, game);
    EXPECT_EQ(presentedFrames, 0);
    // Keys still count while paused; a second pause changes nothing.
    KeyDown(39);
    EXPECT_EQ(game.keyRight, 1);
    // Only a change of the pause lets go of keys and sets the title. Pausing again must keep the
    // right arrow pressed just above and add no second title.
    SetPaused(1);
    EXPECT_EQ(game.keyRight, 1);
    EXPECT_EQ(platformCalls.size(), 1u);
    SetPaused(0);
    EXPECT_FALSE(GamePaused());
    EXPECT_EQ(platformCalls.back(), "title Quibo! You 3 : Robots 5 !");
    TimerTick();
    EXPECT_EQ(presentedFrames, 1);
    // Exactly one tick to the right: the five paused ticks are not made up for, and the left arrow
    // let go by the pause no longer turns the view.
    EXPECT_EQ(game.viewAngle, angle + 6.0f);
}

// The three images and a robot that names a texture of its own, in a fresh directory.
class StartGameTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        // An empty path would make the file names below start at the root directory, so the test
        // stops here instead.
        ASSERT_FALSE(dir.empty());
        for (const char* name : {"floor.bmp", "wall.bmp", "flare.bmp", "skin.bmp"}) {
            WriteSolidBmp(dir + "/" + name, 8, 8, 10, 20, 30);
        }
        std::ofstream robot(dir + "/robot.wrl");
        robot << "#VRML V1.0 ascii\nSeparator {\nCoordinate3 {\npoint [\n0 0 0,\n1 0 0,\n0 1 0\n]\n}\n"
                 "Normal {\nvector [\n0 0 1\n]\n}\nTextureCoordinate2 {\npoint [\n0 0,\n1 0,\n0 1\n]\n}\n"
                 "Separator {\nTexture2 {\nfilename \"skin.bmp\"\n}\nMaterial {\ndiffuseColor 0.8 0.8 0.8\n}\n"
                 "  IndexedFaceSet {\ncoordIndex [\n0, 1, 2, -1,\n]\nnormalIndex [\n0, 0, 0, -1,\n]\n"
                 "textureCoordIndex [\n0, 1, 2, -1,\n]\n}\n}\n}\n";
        // Closed before the check, so that a write error which shows only on flushing is seen as
        // well.
        robot.close();
        ASSERT_TRUE(robot) << "cannot write robot.wrl";
        WriteModel(dir + "/score.wrl", {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}});
        // The working directory belongs to the whole process, which is why TearDown moves away
        // from it again.
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir("/"), 0);
        TexFree();
    }
    // Must stay declared before dir: members are initialised in the order of declaration, and dir
    // takes its value from temp.path.
    TempDir temp{"quibo-start-"};
    const std::string dir = temp.path;
};

// A model file that cannot be read ends the start there, with its name and
// why for the program to say: the robots are not placed.
TEST_F(StartGameTest, AModelThatCannotBeReadFailsTheStart) {
    ASSERT_EQ(unlink("score.wrl"), 0);
    // An empty record has both robots at 0, while a finished start puts the first one at 4, so the
    // zeros checked below show that the start ended early.
    game = GameState{};
    StartReport report;
    EXPECT_EQ(StartGame(&report), 0);
    EXPECT_STREQ(report.failurePath, "score.wrl");
    EXPECT_STREQ(report.failureReason, std::strerror(ENOENT));
    EXPECT_EQ(game.robots[0].x, 0.0f);
    EXPECT_EQ(game.robots[1].x, 0.0f);
    char text[kStartLineSize];
    // Without a directory the message names only the file; with one it adds "in" and the directory
    // before the reason.
    StartFailureText(report, nullptr, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string("cannot open the model file score.wrl: ") + std::strerror(ENOENT));
    StartFailureText(report, "/the/data", text, sizeof text);
    EXPECT_EQ(std::string(text),
              std::string("cannot open the model file score.wrl in /the/data: ") + std::strerror(ENOENT));
}

// Every file whole: nothing to say.
TEST_F(StartGameTest, AWholeSceneStartsWithoutWarnings) {
    game = GameState{};
    StartReport report;
    ASSERT_EQ(StartGame(&report), 1) << report.failurePath << ": " << report.failureReason;
    EXPECT_EQ(report.warnings.count, 0);
}

// What the game plays without, in the start's order, each line once: two of
// the robot's objects name the same missing image, the prize has no object.
TEST_F(StartGameTest, WarningsSayEachMissingPartOnce) {
    ASSERT_EQ(unlink("floor.bmp"), 0);
    std::ofstream robot("robot.wrl");
    const char* object =
        "Separator {\nTexture2 {\nfilename \"gone.bmp\"\n}\nMaterial {\ndiffuseColor 0.8 0.8 0.8\n}\n"
        "  IndexedFaceSet {\ncoordIndex [\n0, 1, 2, -1,\n]\nnormalIndex [\n0, 0, 0, -1,\n]\n"
        "textureCoordIndex [\n0, 1, 2, -1,\n]\n}\n}\n";
    robot << "#VRML V1.0 ascii\nSeparator {\nCoordinate3 {\npoint [\n0 0 0,\n1 0 0,\n0 1 0\n]\n}\n"
             "Normal {\nvector [\n0 0 1\n]\n}\nTextureCoordinate2 {\npoint [\n0 0,\n1 0,\n0 1\n]\n}\n"
          << object << object << "}\n";
    robot.close();
    ASSERT_TRUE(robot) << "cannot write robot.wrl";
    // Truncating leaves an empty file that can still be opened. The start therefore goes on with a
    // warning, where a missing model would end it.
    std::ofstream("score.wrl", std::ios::trunc).close();
    game = GameState{};
    StartReport report;
    ASSERT_EQ(StartGame(&report), 1) << report.failurePath << ": " << report.failureReason;
    // Three failures but only two image warnings: both robot objects fail on gone.bmp, and the
    // second identical line is dropped. The third line of the list comes from the empty prize
    // model.
    ASSERT_EQ(texFailures.count, 3) << "the floor, and the robot's image once for each object";
    const std::string missing = std::strerror(ENOENT);
    std::vector<std::string> lines(report.warnings.lines, report.warnings.lines + report.warnings.count);
    EXPECT_THAT(lines, ElementsAre("floor.bmp: cannot read it (" + missing + "); the floor is drawn without it",
                                   "gone.bmp: cannot read it (" + missing + "); the robots are drawn without it",
                                   "score.wrl: no object in it; the prize is not drawn"));
}

// A model cut short is named once, with the objects read from it, after
// what its objects go without; the game plays it as far as it goes.
TEST_F(StartGameTest, AModelCutShortIsNamedWithTheObjectsRead) {
    std::ofstream robot("robot.wrl");
    const char* object =
        "Separator {\nMaterial {\ndiffuseColor 0.8 0.8 0.8\n}\n"
        "  IndexedFaceSet {\ncoordIndex [\n0, 1, 2, -1,\n]\nnormalIndex [\n0, 0, 0, -1,\n]\n"
        "textureCoordIndex [\n0, 1, 2, -1,\n]\n}\n}\n";
    // The outer node is never closed.
    robot << "#VRML V1.0 ascii\nSeparator {\nCoordinate3 {\npoint [\n0 0 0,\n1 0 0,\n0 1 0\n]\n}\n"
             "Normal {\nvector [\n0 0 1\n]\n}\nTextureCoordinate2 {\npoint [\n0 0,\n1 0,\n0 1\n]\n}\n"
          << object << object;
    robot.close();
    ASSERT_TRUE(robot) << "cannot write robot.wrl";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the start reads it. It breaks off inside the first point list, hence no objects.
    std::ofstream("score.wrl", std::ios::trunc) << "#VRML V1.0 ascii\nSeparator {\nCoordinate3 {\npoint [\n0 0 0,";
    game = GameState{};
    StartReport report;
    ASSERT_EQ(StartGame(&report), 1) << report.failurePath << ": " << report.failureReason;
    std::vector<std::string> lines(report.warnings.lines, report.warnings.lines + report.warnings.count);
    EXPECT_THAT(lines, ElementsAre("robot.wrl: cut short (it ends inside a node); 2 objects read",
                                   "score.wrl: cut short (it ends inside a node); 0 objects read",
                                   "score.wrl: no object in it; the prize is not drawn"));
}

// The list itself: a line already in it, the last one included, is not
// added again; once full, further lines are dropped.
TEST(StartWarnings, KeepEachLineOnceUpToTheirRoom) {
    const struct {
        std::vector<std::string> added;
        std::vector<std::string> kept;
    } cases[] = {
        {{"a", "a"}, {"a"}},
        {{"a", "b", "b"}, {"a", "b"}},
        {{"a", "b", "a", "c"}, {"a", "b", "c"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        StartWarnings warnings;
        for (const std::string& line : c.added) AddStartWarning(&warnings, line.c_str());
        EXPECT_EQ(std::vector<std::string>(warnings.lines, warnings.lines + warnings.count), c.kept)
            << testing::PrintToString(c.added);
    }
    StartWarnings full;
    // Runs one past the room on purpose: the last line finds the list full, and the check below
    // shows that it did not overwrite the last one kept.
    for (int i = 0; i <= kStartWarningsKept; ++i) AddStartWarning(&full, std::to_string(i).c_str());
    ASSERT_EQ(full.count, kStartWarningsKept);
    EXPECT_STREQ(full.lines[kStartWarningsKept - 1], std::to_string(kStartWarningsKept - 1).c_str());
}

TEST_F(StartGameTest, EverySlotTakesTheFilterOfTheSetting) {
    const struct {
        int bilinear;
        GLint filter;
    } cases[] = {{0, GL_NEAREST}, {1, GL_LINEAR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bilinear);
        game = GameState{};
        game.bilinear = c.bilinear;
        // The other filter before the start, so only the setting can give the one seen.
        TexFree();
        // A fresh table starts numbering again, so the second pass also gets its four textures in
        // slots 1 to 4 and leaves 5 as the next.
        texTable = TextureTable{};
        texTable.texFilter = c.filter == GL_LINEAR ? GL_NEAREST : GL_LINEAR;
        StartReport report;
        ASSERT_EQ(StartGame(&report), 1) << report.failurePath << ": " << report.failureReason;
        ASSERT_EQ(texTable.nextTexSlot, 5) << "floor, wall, flare and the robot's skin";
        for (int slot = 1; slot < texTable.nextTexSlot; ++slot) {
            SCOPED_TRACE(slot);
            // The slot number is used directly as the GL texture name, so the filters can be read
            // back from GL for each slot.
            glBindTexture(GL_TEXTURE_2D, slot);
            GLint minFilter = 0;
            GLint magFilter = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
            EXPECT_EQ(minFilter, c.filter);
            EXPECT_EQ(magFilter, c.filter);
        }
        // The robots stand at their start.
        EXPECT_EQ(game.robots[0].x, 4.0f);
        EXPECT_EQ(game.robots[1].z, -4.0f);
    }
}

}  // namespace
