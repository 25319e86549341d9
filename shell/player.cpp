// The player: a demo's events handed to the events layer one timer event at
// a time, on the one walk of demos and scripts, every checkpoint checked.
#include "shell/player.h"

#include <cstdio>
#include <string>

#include "demo/script.h"
#include "files/files.h"
#include "game/game.h"
#include "shell/keys.h"
#include "shell/platform.h"

namespace {

struct Player {
    FILE* file = nullptr;
    std::string path;
    CommandWalk walk;  // every checkpoint held against the game
    int ended = 0;
    int playedToEnd = 0;
};

Player player;

// "PATH: what", as every fault of a demo is said.
void SayAbout(const char* path, const char* what) {
    char text[2 * kDemoErrorSize];
    std::snprintf(text, sizeof text, "%s: %s", path, what);
    PlatformShowError(text);
}

// Nothing more is played from here on, and the file is closed. Done before
// anything is said: the message box of one platform keeps the timer going,
// and nothing may play behind it.
void EndPlaying() {
    player.ended = 1;
    if (player.file) std::fclose(player.file);
    player.file = nullptr;
}

}  // namespace

void ResetPlayer() {
    if (player.file) std::fclose(player.file);
    player = Player{};
}

int StartPlaying(const char* path) {
    ResetPlayer();
    std::uint64_t size = 0;
    FileStatus status;
    FILE* file = OpenDemoFile(path, &size, &status);
    if (!file) {
        char text[2 * kDemoErrorSize];
        std::snprintf(text, sizeof text, "cannot read demo file %s: %s", path, FileStatusText(status));
        PlatformShowError(text);
        return 2;
    }
    // The whole demo is checked before the game starts, so a bad line never
    // shows in the middle of play.
    char error[kDemoErrorSize];
    DemoSettings settings;
    if (!StartWalk(&player.walk, file, 0, 1, &settings, error)) {
        std::fclose(file);
        SayAbout(path, error);
        return 2;
    }
    player.file = file;
    player.path = path;
    game.resIndex = settings.resIndex;
    game.bilinear = settings.bilinear;
    game.fullScreen = settings.fullScreen;
    return 0;
}

int DemoPlaying() {
    return player.file != nullptr || player.ended;
}

int DemoPlayedToEnd() {
    return player.playedToEnd;
}

int NextDemoCommand(DemoCommand* command, int* exitCode) {
    *exitCode = -1;
    if (player.ended) return 0;
    char error[kDemoErrorSize];
    if (!NextWalkCommand(&player.walk, command, exitCode, error)) {
        EndPlaying();
        player.playedToEnd = *exitCode == 0;
        if (*exitCode != 0) SayAbout(player.path.c_str(), error);
        return 0;
    }
    // The event that ends the game is the last one played.
    const DemoEvent event = command->event;
    if (event == DemoEvent::Close || (event == DemoEvent::Char && command->value == kCharEscape)) {
        EndPlaying();
        player.playedToEnd = 1;
    }
    return 1;
}
