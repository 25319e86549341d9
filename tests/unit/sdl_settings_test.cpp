#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/game.h"
#include "shell/sdl/sdl_audio.h"
#include "shell/sdl/sdl_settings.h"

namespace {

TEST(SettingsText, ReadsBackWhatItWrites) {
    for (int resIndex = 0; resIndex < 5; ++resIndex) {
        for (int flags = 0; flags < 4; ++flags) {
            GameState written;
            written.resIndex = resIndex;
            written.bilinear = flags & 1;
            written.fullScreen = (flags >> 1) & 1;
            GameState read;
            ASSERT_EQ(ReadSettingsText(SettingsText(written), &read), 1) << SettingsText(written);
            EXPECT_EQ(read.resIndex, resIndex);
            EXPECT_EQ(read.bilinear, written.bilinear);
            EXPECT_EQ(read.fullScreen, written.fullScreen);
        }
    }
    GameState state;
    EXPECT_EQ(SettingsText(state), "# quibo settings\nsize 640x480\nfilter bilinear\nfullscreen 0\nsound on\nvolume 100\n");
}

// The sound's lines: read back as written; a file kept before the game had
// sound (none of them) still reads, and leaves the sound as it was.
TEST(SettingsText, TheSoundChoice) {
    const SoundChoice before = soundChoice;
    for (const SoundChoice choice : {SoundChoice{0, 0}, SoundChoice{1, 37}, SoundChoice{0, 100}}) {
        soundChoice = choice;
        const std::string text = SettingsText(GameState{});
        soundChoice = SoundChoice{};
        GameState read;
        ASSERT_EQ(ReadSettingsText(text, &read), 1) << text;
        EXPECT_EQ(soundChoice.on, choice.on) << text;
        EXPECT_EQ(soundChoice.volume, choice.volume) << text;
    }
    soundChoice = SoundChoice{0, 20};
    GameState read;
    ASSERT_EQ(ReadSettingsText("# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\n", &read), 1);
    EXPECT_EQ(soundChoice.on, 0);
    EXPECT_EQ(soundChoice.volume, 20);
    for (const char* bad : {"sound yes", "sound", "volume 101", "volume -1", "volume 50%", "volume 1e2"}) {
        const std::string text = std::string("# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\n") + bad + "\n";
        EXPECT_EQ(ReadSettingsText(text, &read), 0) << text;
        EXPECT_EQ(soundChoice.on, 0) << text;
        EXPECT_EQ(soundChoice.volume, 20) << text;
    }
    EXPECT_EQ(ReadSettingsText("# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\nsound on\nsound on\n", &read), 0);
    soundChoice = before;
}

TEST(SettingsText, TakesTheLinesInAnyOrderWithOrWithoutTheLastNewline) {
    GameState state;
    ASSERT_EQ(ReadSettingsText("# quibo settings\nfullscreen 1\nfilter nearest\nsize 1024x768", &state), 1);
    EXPECT_EQ(state.resIndex, 4);
    EXPECT_EQ(state.bilinear, 0);
    EXPECT_EQ(state.fullScreen, 1);
}

TEST(SettingsText, RefusesAnythingElseAndKeepsTheSettings) {
    static const char kWithNul[] = "# quibo settings\nsize 320x240\0\nfilter nearest\nfullscreen 1\n";
    const std::string good = "# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\n";
    const std::string cases[] = {
        "",
        "\n",
        "size 320x240\nfilter nearest\nfullscreen 1\n",                             // no first line
        "# quibo demo version 1\nsize 320x240\nfilter nearest\nfullscreen 1\n",      // a demo's
        "# quibo settings\nsize 320x240\nfilter nearest\n",                          // one missing
        "# quibo settings\nsize 320x240\nsize 320x240\nfilter nearest\nfullscreen 1\n",  // one twice
        "# quibo settings\nsize 321x240\nfilter nearest\nfullscreen 1\n",            // no such size
        "# quibo settings\nsize 320x240\nfilter linear\nfullscreen 1\n",
        "# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 2\n",
        "# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1 \n",           // a blank too many
        "# quibo settings\r\nsize 320x240\r\nfilter nearest\r\nfullscreen 1\r\n",    // CR LF
        "# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\n\n",          // an empty line
        "# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\nspeed 3\n",   // a line of no setting
        good.substr(0, good.size() - 3),                                             // cut short
        good + std::string(2000, '#'),                                               // far too long
        std::string(kWithNul, sizeof kWithNul - 1),
    };
    for (const std::string& text : cases) {
        GameState state;
        state.resIndex = 3;
        EXPECT_EQ(ReadSettingsText(text, &state), 0) << text;
        EXPECT_EQ(state.resIndex, 3) << text;
        EXPECT_EQ(state.bilinear, 1) << text;
        EXPECT_EQ(state.fullScreen, 0) << text;
    }
}

// The environment of one case, put back after it.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/quibo-settings-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        Keep("XDG_CONFIG_HOME", &config);
        Keep("HOME", &home);
        game = GameState{};
    }
    void TearDown() override {
        Restore("XDG_CONFIG_HOME", config);
        Restore("HOME", home);
        game = GameState{};
        ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    }
    static void Keep(const char* name, std::string* value) {
        const char* now = std::getenv(name);
        *value = now ? std::string("=") + now : "";
    }
    static void Restore(const char* name, const std::string& value) {
        if (value.empty()) {
            unsetenv(name);
        } else {
            setenv(name, value.c_str() + 1, 1);
        }
    }
    static std::string Path() {
        char path[4096];
        return SettingsFilePath(path, sizeof path) ? path : "";
    }
    std::string dir, config, home;
};

TEST_F(SettingsFileTest, LivesInTheConfigurationFolder) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/home/player/conf", 1);
    EXPECT_EQ(Path(), "/home/player/conf/quibo/settings");
    // Only an absolute folder counts; without one, the folder in the home.
    setenv("XDG_CONFIG_HOME", "conf", 1);
    EXPECT_EQ(Path(), "/home/player/.config/quibo/settings");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(Path(), "/home/player/.config/quibo/settings");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Path(), "/home/player/.config/quibo/settings");
    unsetenv("HOME");
    EXPECT_EQ(Path(), "");
    char small[16];
    setenv("XDG_CONFIG_HOME", "/a/long/folder/name", 1);
    EXPECT_EQ(SettingsFilePath(small, sizeof small), 0);
}

TEST_F(SettingsFileTest, SavedWholeIntoNewFoldersAndLoadedAgain) {
    setenv("XDG_CONFIG_HOME", (dir + "/new/config").c_str(), 1);
    game.resIndex = 0;
    game.bilinear = 0;
    game.fullScreen = 1;
    SaveSettings();
    std::ifstream file(dir + "/new/config/quibo/settings");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\nsound on\nvolume 100\n");
    struct stat folder;
    ASSERT_EQ(stat((dir + "/new/config/quibo").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    // Nothing but the file is left beside it.
    EXPECT_EQ(std::system(("test \"$(ls -A '" + dir + "/new/config/quibo')\" = settings").c_str()), 0);

    game = GameState{};
    LoadSettings();
    EXPECT_EQ(game.resIndex, 0);
    EXPECT_EQ(game.bilinear, 0);
    EXPECT_EQ(game.fullScreen, 1);
}

TEST_F(SettingsFileTest, WhatIsNotTheSettingsLeavesTheDefaults) {
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ASSERT_EQ(mkdir((dir + "/quibo").c_str(), 0700), 0);
    const std::string path = dir + "/quibo/settings";
    // None at all, a damaged one, a folder in its place, a FIFO (not waited on).
    LoadSettings();
    EXPECT_EQ(game.resIndex, 2);
    std::ofstream(path) << "# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 7\n";
    LoadSettings();
    EXPECT_EQ(game.resIndex, 2);
    EXPECT_EQ(game.bilinear, 1);
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    LoadSettings();
    EXPECT_EQ(game.resIndex, 2);
    // Saving over a folder fails, says so, and leaves no temporary file.
    game.resIndex = 4;
    SaveSettings();
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(std::system(("test \"$(ls -A '" + dir + "/quibo')\" = settings").c_str()), 0);
    ASSERT_EQ(rmdir(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    game = GameState{};
    LoadSettings();
    EXPECT_EQ(game.resIndex, 2);
}

}  // namespace
