// What the shared input module hands the events layer: the game's held keys
// down and up, every character typed, and nothing of a key the game does not
// know, as a recorded demo holds them.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "shell/events.h"
#include "shell/input.h"
#include "shell/options.h"
#include "shell/recorder.h"
#include "tests/support/gl_test.h"
#include "tests/support/recording_platform.h"
#include "tests/support/scene_files.h"
#include "tools/support/temp_dir.h"

namespace {

using testing::ElementsAreArray;

class KeyDeliveryTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ResetEvents();
        ASSERT_FALSE(temp.path.empty());
        dir = temp.path;
    }

    // The event lines of a demo recorded while the records are delivered, ended by Esc.
    std::vector<std::string> Recorded(const std::vector<KeyRecord>& records, std::vector<int>* taken) {
        return RecordedWhile([&] {
            for (const KeyRecord& record : records) taken->push_back(DeliverKey(record));
        });
    }

    // The event lines of a demo recorded while play runs, ended by Esc.
    std::vector<std::string> RecordedWhile(const std::function<void()>& play) {
        const std::string path = dir + "/keys.txt";
        GameOptions options;
        options.recordPath = path.c_str();
        EXPECT_EQ(StartDemo(options, "quibo (test)"), 0);
        BeginDemoRecording();
        play();
        DeliverKey(KeyRecord{0, 1, 27});
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            if (line[0] != '#') lines.push_back(line);
        }
        return lines;
    }

    TempDir temp{"quibo-keys-"};
    std::string dir;
};

TEST_F(KeyDeliveryTest, OnlyTheGamesKeysAndEveryCharacterReachTheGame) {
    const struct {
        KeyRecord record;
        int taken;
        std::vector<std::string> lines;
    } cases[] = {
        {{39, 1, 0}, 1, {"down 39"}},
        {{39, 0, 0}, 1, {"up 39"}},
        {{17, 1, 0}, 1, {"down 17"}},
        {{17, 0, 0}, 1, {"up 17"}},
        {{65, 1, 0}, 0, {}},  // no key of the game's: not handed on
        {{65, 0, 0}, 0, {}},
        {{0, 1, 0}, 0, {}},
        {{0, 1, 61}, 1, {"char 61"}},
        {{0, 1, 97}, 1, {"char 97"}},  // a character the game ignores is received all the same
        {{88, 1, 45}, 1, {"down 88", "char 45"}},
    };
    std::vector<KeyRecord> records;
    std::vector<std::string> lines;
    for (const auto& c : cases) {
        records.push_back(c.record);
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    }
    lines.push_back("char 27");
    std::vector<int> taken;
    EXPECT_THAT(Recorded(records, &taken), ElementsAreArray(lines));
    ASSERT_EQ(taken.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(taken[i], cases[i].taken) << i;
    EXPECT_EQ(platformCalls.back(), "quit 0");
}

// The held flags follow the controls; other inputs press and release the same ones.
TEST_F(KeyDeliveryTest, ControlsHoldTheGamesFlags) {
    ControlDown(37);
    ControlDown(90);
    EXPECT_EQ(game.keyLeft, 1);
    EXPECT_EQ(game.keyZ, 1);
    ControlUp(37);
    EXPECT_EQ(game.keyLeft, 0);
    EXPECT_EQ(game.keyZ, 1);
    ControlDown(65);
    ControlUp(90);
    EXPECT_EQ(game.keyZ, 0);
}

// The touch buttons give the keys they stand for, as a keyboard game's demo
// holds them; a pause lets go of what they hold.
TEST_F(KeyDeliveryTest, TouchButtonsRecordTheKeysTheyStandFor) {
    const auto lines = RecordedWhile([] {
        DeliverTouch(kTouchTurnRight, 1);
        DeliverTouch(kTouchStepLeft, 1);
        DeliverTouch(kTouchNewGame, 1);
        DeliverTouch(kTouchNewGame, 0);
        DeliverTouch(kTouchControls, 1);  // no button
        DeliverTouch(kTouchLighter, 1);
        EXPECT_EQ(game.keyRight, 1);
        EXPECT_EQ(game.keyZ, 1);
        SetPaused(1);
        EXPECT_EQ(game.keyRight, 0);
        EXPECT_EQ(game.keyZ, 0);
        SetPaused(0);
        DeliverTouch(kTouchDarker, 1);
        DeliverTouch(kTouchForward, 1);
        DeliverTouch(kTouchForward, 0);
    });
    EXPECT_THAT(lines, ElementsAreArray({"down 39", "down 90", "char 32", "char 43", "up 39", "up 90", "char 45",
                                         "down 38", "up 38", "char 27"}));
}

// A key held as a pause starts is let go then, and that is its one release:
// the player's own release later records nothing, from the keyboard or a pad,
// while a key pressed again gets its release as usual.
TEST_F(KeyDeliveryTest, APauseRecordsOneReleasePerPress) {
    const auto lines = RecordedWhile([] {
        DeliverKey(KeyRecord{39, 1, 0});
        PadButtonChanged(7, PadButton::LeftShoulder, 1);
        PauseKeyPressed();
        EXPECT_EQ(game.keyRight, 0);
        EXPECT_EQ(game.keyZ, 0);
        DeliverKey(KeyRecord{39, 0, 0});
        PadButtonChanged(7, PadButton::LeftShoulder, 0);
        DeliverKey(KeyRecord{37, 1, 0});
        PauseKeyPressed();
        DeliverKey(KeyRecord{37, 0, 0});
        FocusLost();
        DeliverKey(KeyRecord{39, 1, 0});
        DeliverKey(KeyRecord{39, 0, 0});
        FocusGained();
    });
    EXPECT_THAT(lines, ElementsAreArray({"down 39", "down 90", "up 39", "up 90", "down 37", "up 37", "down 39",
                                         "up 39", "char 27"}));
}

// A pad pulled out while it holds a button lets that key go, in the game and in the demo.
TEST_F(KeyDeliveryTest, APadPulledOutLetsGoOfWhatItHeld) {
    const auto lines = RecordedWhile([] {
        PadButtonChanged(3, PadButton::DpadLeft, 1);
        PadAxisMoved(3, PadAxis::LeftY, -1.0f);
        EXPECT_EQ(game.keyLeft, 1);
        EXPECT_EQ(game.keyUp, 1);
        PadUnplugged(3);
        EXPECT_EQ(game.keyLeft, 0);
        EXPECT_EQ(game.keyUp, 0);
    });
    EXPECT_THAT(lines, ElementsAreArray({"down 37", "down 38", "up 37", "up 38", "char 27"}));
}

}  // namespace
