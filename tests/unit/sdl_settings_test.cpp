/*
 * Checks the settings from their text up to the file on disk. The text tests pass strings through
 * SettingsText and ReadSettingsText and compare a GameState; the sound choice travels beside it in
 * the global soundChoice. The file tests point XDG_CONFIG_HOME at a temporary folder, put
 * something at the settings' name and run LoadSettings, SettingsNotice and SaveSettings, which
 * work on the global game. Both globals outlive a test, so a test that changes them has to put
 * them back: many expected texts count on sound on at volume 100.
 */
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
        // The two bits of flags run through both switches: 2, for example, is nearest filtering
        // (bit 0 clear) and full screen (bit 1 set). With five sizes that makes 20 round trips.
        for (int flags = 0; flags < 4; ++flags) {
            GameState written;
            written.resIndex = resIndex;
            written.bilinear = flags & 1;
            written.fullScreen = (flags >> 1) & 1;
            GameState read;
            const SettingsReading reading = ReadSettingsText(SettingsText(written), &read);
            ASSERT_EQ(reading.text, 1) << SettingsText(written);
            EXPECT_EQ(reading.badLines, 0);
            EXPECT_EQ(read.resIndex, resIndex);
            EXPECT_EQ(read.bilinear, written.bilinear);
            EXPECT_EQ(read.fullScreen, written.fullScreen);
        }
    }
    GameState state;
    // Pins the defaults and the order of the lines: index 2 is 640x480. The last two lines come
    // from soundChoice, not from state.
    EXPECT_EQ(SettingsText(state), "# quibo settings\nsize 640x480\nfilter bilinear\nfullscreen 0\nsound on\nvolume 100\n");
}

// The sound's lines: read back as written; a file kept before the game had
// sound (none of them) still reads, and leaves the sound as it was; a bad
// sound line is one line of no setting, the sound left as it was.
TEST(SettingsText, TheSoundChoice) {
    // ReadSettingsText writes the sound into this global, not into the GameState it is given, so
    // the value is kept here and put back at the end.
    const SoundChoice before = soundChoice;
    for (const SoundChoice choice : {SoundChoice{0, 0}, SoundChoice{1, 37}, SoundChoice{0, 100}}) {
        soundChoice = choice;
        const std::string text = SettingsText(GameState{});
        // Back to the defaults between writing and reading, so that the values checked below can
        // only come from the text.
        soundChoice = SoundChoice{};
        GameState read;
        const SettingsReading reading = ReadSettingsText(text, &read);
        ASSERT_EQ(reading.text, 1) << text;
        EXPECT_EQ(reading.badLines, 0) << text;
        EXPECT_EQ(soundChoice.on, choice.on) << text;
        EXPECT_EQ(soundChoice.volume, choice.volume) << text;
    }
    // Neither value is a default, so a reader that reset the sound for want of its lines would be
    // noticed.
    soundChoice = SoundChoice{0, 20};
    GameState read;
    EXPECT_EQ(ReadSettingsText("# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\n", &read).badLines, 0);
    EXPECT_EQ(soundChoice.on, 0);
    EXPECT_EQ(soundChoice.volume, 20);
    // Wrong words, a missing value, numbers outside 0 to 100 and numbers with something after the
    // digits: "1e2" is refused, not read as 1 or 100.
    for (const char* bad : {"sound yes", "sound", "volume 101", "volume -1", "volume 50%", "volume 1e2"}) {
        const std::string text = std::string("size 320x240\nfilter nearest\nfullscreen 1\n") + bad + "\n";
        const SettingsReading reading = ReadSettingsText(text, &read);
        EXPECT_EQ(reading.text, 1) << text;
        // Lines count from 1, and the three good lines before the bad one take 1 to 3.
        EXPECT_EQ(reading.badLine, 4) << text;
        EXPECT_EQ(soundChoice.on, 0) << text;
        EXPECT_EQ(soundChoice.volume, 20) << text;
    }
    soundChoice = before;
}

// As an editor leaves a file: every case gives 320 x 240, nearest, full screen.
TEST(SettingsText, ReadsWhatAnEditorLeaves) {
    struct Case {
        const char* what;
        std::string text;
        int badLine, badLines;
    };
    const Case cases[] = {
        {"ours", "# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\n", 0, 0},
        {"any order, no last newline", "fullscreen 1\nfilter nearest\nsize 320x240", 0, 0},
        {"CR LF", "# quibo settings\r\nsize 320x240\r\nfilter nearest\r\nfullscreen 1\r\n", 0, 0},
        {"blank lines", "\n\nsize 320x240\n\n \t\nfilter nearest\nfullscreen 1\n\n", 0, 0},
        {"blanks around", "  size   320x240 \t\nfilter\tnearest\nfullscreen 1 \r\n", 0, 0},
        {"comments", "# mine\n# size 1024x768\n  # filter bilinear\nsize 320x240\nfilter nearest\nfullscreen 1\n", 0, 0},
        {"a later line wins", "size 800x600\nsize 320x240\nfilter bilinear\nfilter nearest\nfullscreen 1\n", 0, 0},
        {"an unknown line", "size 320x240\nspeed 3\nfilter nearest\nfullscreen 1\n", 2, 1},
        {"bad values", "size 321x240\nsize 320x240\nfilter linear\nfilter nearest\nfullscreen 2\nfullscreen 1\n", 1, 3},
        {"a word alone", "size\nsize 320x240\nfilter nearest\nfullscreen 1\n", 1, 1},
    };
    for (const Case& c : cases) {
        // The defaults are index 2, bilinear and windowed, the opposite of what is expected below
        // in all three, so each value must have been read from the text.
        GameState state;
        const SettingsReading reading = ReadSettingsText(c.text, &state);
        EXPECT_EQ(reading.text, 1) << c.what;
        EXPECT_EQ(reading.badLine, c.badLine) << c.what;
        EXPECT_EQ(reading.badLines, c.badLines) << c.what;
        EXPECT_EQ(state.resIndex, 0) << c.what;
        EXPECT_EQ(state.bilinear, 0) << c.what;
        EXPECT_EQ(state.fullScreen, 1) << c.what;
    }
    // A setting the file lacks keeps its value.
    GameState state;
    // Not the default, so a value that was kept can be told from one that was reset.
    state.fullScreen = 1;
    EXPECT_EQ(ReadSettingsText("size 800x600\n", &state).text, 1);
    EXPECT_EQ(state.resIndex, 3);
    EXPECT_EQ(state.bilinear, 1);
    EXPECT_EQ(state.fullScreen, 1);
}

TEST(SettingsText, RefusesWhatIsNoTextAndKeepsTheSettings) {
    // The length has to be passed along with this array: a std::string made from the pointer alone
    // would end at the inner NUL and hold a good size line. The "- 1" drops only the closing NUL.
    static const char kWithNul[] = "size 320x240\0\nfilter nearest\n";
    // A NUL, a control character, and sheer length: the last text is a good line and a comment of
    // 70000 characters, so only its size can be the reason to refuse it.
    const std::string cases[] = {
        std::string(kWithNul, sizeof kWithNul - 1),
        "size 320x240\nfilter nearest\x01\n",
        "size 320x240\n" + std::string(70000, '#'),
    };
    for (const std::string& text : cases) {
        GameState state;
        // Each text opens with a good line for index 0. The 3 has to survive, which shows that a
        // refused text is refused whole and not applied up to the bad place.
        state.resIndex = 3;
        EXPECT_EQ(ReadSettingsText(text, &state).text, 0) << text.substr(0, 40);
        EXPECT_EQ(state.resIndex, 3);
        EXPECT_EQ(state.bilinear, 1);
        EXPECT_EQ(state.fullScreen, 0);
    }
}

// Written back, the player's other lines stay where they were, in their own line ends.
TEST(SettingsText, KeepsThePlayersLines) {
    GameState state;
    state.resIndex = 4;
    state.bilinear = 0;
    // The size line is rewritten where it stands and loses its trailing blank; the settings the
    // text lacks follow at the end in the usual order, with the CR LF of the lines before them.
    EXPECT_EQ(SettingsText(state, "# mine\r\nsize 320x240 \r\nspeed 3\r\n\r\n"),
              "# mine\r\nsize 1024x768\r\nspeed 3\r\n\r\nfilter nearest\r\nfullscreen 0\r\nsound on\r\nvolume 100\r\n");
    // The last line had no newline; it gets one before anything is added after it.
    EXPECT_EQ(SettingsText(state, "fullscreen 1"), "fullscreen 0\nsize 1024x768\nfilter nearest\nsound on\nvolume 100\n");
    // Every size line is rewritten, even the one with a bad value, so no old size is left in the
    // file to be read or reported later.
    EXPECT_EQ(SettingsText(state, "size huge\nsize 320x240\n"),
              "size 1024x768\nsize 1024x768\nfilter nearest\nfullscreen 0\nsound on\nvolume 100\n");
}

// The environment of one case, put back after it.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the X's, so this must be an array of its own and
        // not a pointer to a literal.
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
    // A variable that is set is kept with "=" in front, one that is not set as "". So "set but
    // empty" ("=") and "not set" stay apart, and Restore can bring back either.
    static void Keep(const char* name, std::string* value) {
        const char* now = std::getenv(name);
        *value = now ? std::string("=") + now : "";
    }
    static void Restore(const char* name, const std::string& value) {
        if (value.empty()) {
            unsetenv(name);
        } else {
            // The + 1 steps over the "=" that Keep put in front; the last argument replaces the
            // value the test has set.
            setenv(name, value.c_str() + 1, 1);
        }
    }
    // Gives "" when SettingsFilePath reports that there is no path.
    static std::string Path() {
        char path[4096];
        return SettingsFilePath(path, sizeof path) ? path : "";
    }
    // The temporary folder of the case, and the two variables in the form Keep gives them.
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
    // With no usable variable left there is no path at all, not one relative to the working
    // folder.
    EXPECT_EQ(Path(), "");
    char small[16];
    setenv("XDG_CONFIG_HOME", "/a/long/folder/name", 1);
    // The folder's name alone has 19 characters and cannot fit into 16 bytes; the answer is 0 and
    // not a path cut short.
    EXPECT_EQ(SettingsFilePath(small, sizeof small), 0);
}

TEST_F(SettingsFileTest, SavedWholeIntoNewFoldersAndLoadedAgain) {
    // Neither new, config nor quibo exists yet; SaveSettings has to make all three.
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

    // Without this the checks below would pass on the values set before saving.
    game = GameState{};
    LoadSettings();
    EXPECT_EQ(game.resIndex, 0);
    EXPECT_EQ(game.bilinear, 0);
    EXPECT_EQ(game.fullScreen, 1);
}

// Gives "(none)" for a file that cannot be opened. The state asked is the file's and not the
// text's: copying an empty file sets the fail bit of text only, so such a file still gives "".
std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return file ? text.str() : "(none)";
}

// Replaces what the file held. It makes no folders, so a path into a missing one gives 0.
int Write(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

// The settings table: what is at the settings' name before the dialog, what
// the game takes from it, what it says, and what is there after a Start that
// chose 1024 x 768, nearest, windowed.
TEST_F(SettingsFileTest, EachFileIsReadAndWrittenAsTheTableSays) {
    static const char kBinary[] = "size 320x240\0\xff\x01";
    const std::string binary(kBinary, sizeof kBinary - 1);
    const std::string ours = "# quibo settings\nsize 320x240\nfilter nearest\nfullscreen 1\n";
    const std::string chosen = "# quibo settings\nsize 1024x768\nfilter nearest\nfullscreen 0\nsound on\nvolume 100\n";
    struct Case {
        const char* what;
        std::string before;  // the text at the name; "" for none
        int resIndex;        // what the dialog starts from
        const char* told;    // in the notice, "" for none
        std::string after;   // the settings' bytes after Start
        std::string aside;   // settings.unreadable's bytes after Start
    };
    const Case cases[] = {
        {"none", "", 2, "", chosen, "(none)"},
        {"ours", ours, 0, "", chosen, "(none)"},
        {"CR LF", "size 320x240\r\nfilter nearest\r\n", 0, "", "size 1024x768\r\nfilter nearest\r\nfullscreen 0\r\nsound on\r\nvolume 100\r\n",
         "(none)"},
        {"a blank last line", "size 320x240\n\n", 0, "", "size 1024x768\n\nfilter nearest\nfullscreen 0\nsound on\nvolume 100\n", "(none)"},
        {"a trailing blank", "size 320x240 \n", 0, "", "size 1024x768\nfilter nearest\nfullscreen 0\nsound on\nvolume 100\n", "(none)"},
        {"a comment", "# big\nsize 800x600\n", 3, "", "# big\nsize 1024x768\nfilter nearest\nfullscreen 0\nsound on\nvolume 100\n", "(none)"},
        {"an unknown line", "speed 3\nsize 320x240\n", 0, "line 1 is no setting of the game's; it is left as it is",
         "speed 3\nsize 1024x768\nfilter nearest\nfullscreen 0\nsound on\nvolume 100\n", "(none)"},
        {"binary", binary, 2, "not the game's settings; the dialog starts from the defaults, and at Start the file is kept as ",
         chosen, binary},
    };
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const std::string path = dir + "/quibo/settings";
    for (const Case& c : cases) {
        // A fresh folder for each case; otherwise a settings.unreadable from one case would still
        // lie there in the next.
        ASSERT_EQ(std::system(("rm -rf '" + dir + "/quibo' && mkdir '" + dir + "/quibo'").c_str()), 0);
        if (!c.before.empty()) {
            ASSERT_TRUE(Write(path, c.before));
        }
        // The case before left index 4 in game, while "none" and "binary" expect the default 2.
        game = GameState{};
        LoadSettings();
        EXPECT_EQ(game.resIndex, c.resIndex) << c.what;
        const std::string told = SettingsNotice();
        if (*c.told) {
            EXPECT_NE(told.find(c.told), std::string::npos) << c.what << ": " << told;
            // Every notice opens with the path of the file it speaks of.
            EXPECT_EQ(told.find(path + ": "), 0u) << c.what << ": " << told;
        } else {
            EXPECT_EQ(told, "") << c.what;
        }
        if (c.aside != "(none)") {
            // The player learns the name of the kept file here, before SaveSettings has made it.
            EXPECT_NE(told.find(path + ".unreadable"), std::string::npos) << told;
        }
        // Stands for the player's choice in the dialog; no case starts from 1024 x 768, so an
        // unwritten file cannot pass for a written one.
        game.resIndex = 4;
        game.bilinear = 0;
        game.fullScreen = 0;
        SaveSettings();
        EXPECT_EQ(Bytes(path), c.after) << c.what;
        EXPECT_EQ(Bytes(path + ".unreadable"), c.aside) << c.what;
    }
}

// What keeps the settings from being written is told before the dialog, and
// the file there is left as it was: a folder, a file nobody may write, one
// behind a link into a folder that is missing.
TEST_F(SettingsFileTest, WhatCannotBeWrittenIsToldBeforeTheDialog) {
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ASSERT_EQ(mkdir((dir + "/quibo").c_str(), 0700), 0);
    const std::string path = dir + "/quibo/settings";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    LoadSettings();
    EXPECT_EQ(game.resIndex, 2);
    EXPECT_EQ(std::string(SettingsNotice()), path + ": the dialog's choice cannot be kept there (it is a folder)");
    game.resIndex = 4;
    SaveSettings();
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // Neither a file kept aside nor a half-written one may appear next to the folder.
    EXPECT_EQ(std::system(("test \"$(ls -A '" + dir + "/quibo')\" = settings").c_str()), 0);
    // rmdir takes only an empty folder, so this also shows that nothing was written inside it.
    ASSERT_EQ(rmdir(path.c_str()), 0);

    // Read-only: read, and kept as it is.
    ASSERT_TRUE(Write(path, "size 800x600\n"));
    // The folder around it stays writable, and a rename onto the name needs no more than that;
    // SaveSettings itself has to respect the file's mode.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    game = GameState{};
    LoadSettings();
    EXPECT_EQ(game.resIndex, 3);
    EXPECT_NE(std::string(SettingsNotice()).find("(it is read-only; it is left as it is)"), std::string::npos);
    game.resIndex = 0;
    SaveSettings();
    EXPECT_EQ(Bytes(path), "size 800x600\n");
    ASSERT_EQ(unlink(path.c_str()), 0);

    // A FIFO is neither waited on nor replaced.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    game = GameState{};
    // Opening a FIFO to read normally blocks until a writer comes, so it is part of the test that
    // this call returns.
    LoadSettings();
    EXPECT_EQ(game.resIndex, 2);
    EXPECT_NE(std::string(SettingsNotice()).find("(it is not a regular file)"), std::string::npos);
    SaveSettings();
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    ASSERT_EQ(unlink(path.c_str()), 0);

    // The target counts from the link's own folder. The notice names it in that form, with
    // "quibo/.." left in.
    ASSERT_EQ(symlink("../gone/settings", path.c_str()), 0);
    LoadSettings();
    EXPECT_NE(std::string(SettingsNotice()).find("(the folder " + dir + "/quibo/../gone is missing)"), std::string::npos)
        << SettingsNotice();
}

// A file nobody can read is kept aside, its bytes whole (root reads every file).
TEST_F(SettingsFileTest, AnUnreadableFileIsKeptAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ASSERT_EQ(mkdir((dir + "/quibo").c_str(), 0700), 0);
    const std::string path = dir + "/quibo/settings";
    ASSERT_TRUE(Write(path, "size 800x600\n"));
    // The owner may write but not read, so it is the reading that fails here, unlike the read-only
    // case with 0444.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    LoadSettings();
    EXPECT_EQ(game.resIndex, 2);
    EXPECT_EQ(std::string(SettingsNotice()),
              path + ": cannot read it (Permission denied); the dialog starts from the defaults, and at Start the file is kept as " +
                  path + ".unreadable");
    SaveSettings();
    // The file kept aside may still have mode 0200, under which Bytes could not open it.
    ASSERT_EQ(chmod((path + ".unreadable").c_str(), 0600), 0);
    EXPECT_EQ(Bytes(path + ".unreadable"), "size 800x600\n");
    // The new file holds the defaults: the 800x600 was never read, so it cannot be carried over.
    EXPECT_EQ(Bytes(path), "# quibo settings\nsize 640x480\nfilter bilinear\nfullscreen 0\nsound on\nvolume 100\n");
}

// A settings file that is a link (kept with the player's other files) is
// written where the link ends, the link kept; so is one whose end is not yet there.
TEST_F(SettingsFileTest, ALinkIsWrittenThrough) {
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ASSERT_EQ(mkdir((dir + "/quibo").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "/dotfiles").c_str(), 0700), 0);
    const std::string path = dir + "/quibo/settings";
    ASSERT_TRUE(Write(dir + "/dotfiles/quibo", "# mine\nsize 800x600\n"));
    // Two links in a row: quibo/settings leads to dotfiles/link, and that to "quibo" beside it,
    // which is the plain file dotfiles/quibo and not the folder.
    ASSERT_EQ(symlink("../dotfiles/link", path.c_str()), 0);
    ASSERT_EQ(symlink("quibo", (dir + "/dotfiles/link").c_str()), 0);
    LoadSettings();
    EXPECT_EQ(game.resIndex, 3);
    EXPECT_EQ(std::string(SettingsNotice()), "");
    game.resIndex = 0;
    SaveSettings();
    EXPECT_EQ(Bytes(dir + "/dotfiles/quibo"), "# mine\nsize 320x240\nfilter bilinear\nfullscreen 0\nsound on\nvolume 100\n");
    char target[256] = {};
    // readlink adds no closing NUL; the zeroed array, with one byte held back, supplies it.
    ASSERT_GT(readlink(path.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), "../dotfiles/link");
    // tr turns the line ends into blanks, hence the blank after "quibo". No other name may be left
    // in the folder where the links end.
    EXPECT_EQ(std::system(("test \"$(ls -A '" + dir + "/dotfiles' | tr '\\n' ' ')\" = 'link quibo '").c_str()), 0);

    // Now the links end at nothing, but the folder there exists. That is no reason for a notice,
    // unlike the missing folder in the test above, and saving creates the file.
    ASSERT_EQ(unlink((dir + "/dotfiles/quibo").c_str()), 0);
    game = GameState{};
    LoadSettings();
    EXPECT_EQ(std::string(SettingsNotice()), "");
    SaveSettings();
    EXPECT_EQ(Bytes(dir + "/dotfiles/quibo"), "# quibo settings\nsize 640x480\nfilter bilinear\nfullscreen 0\nsound on\nvolume 100\n");
}

}  // namespace
