// The setup dialog's last choice, kept between runs in the player's
// configuration folder: read at start-up to pre-select the dialog, written
// whole after Start (a temporary file renamed over the old one, so a crash
// never leaves half a file).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/files.h"
#include "game/game.h"
#include "shell/sdl/sdl_audio.h"
#include "shell/sdl/sdl_settings.h"

namespace {

// Our own file is a few dozen bytes; anything much larger is not ours.
constexpr size_t kSettingsMaxBytes = 1024;

const char kSettingsFirstLine[] = "# quibo settings";

// Reads one "key value" line of the settings; 0 for a line that is none of them.
int ReadSettingsLine(const std::string& line, GameState* state, SoundChoice* sound, int* seen) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) return 0;
    const std::string key = line.substr(0, blank);
    const std::string value = line.substr(blank + 1);
    if (key == "size" && !(*seen & 1)) {
        for (int i = 0; i < 5; ++i) {
            const int* size = state->resolutions[i];
            if (value == std::to_string(size[0]) + "x" + std::to_string(size[1])) {
                state->resIndex = i;
                *seen |= 1;
                return 1;
            }
        }
        return 0;
    }
    if (key == "filter" && !(*seen & 2) && (value == "bilinear" || value == "nearest")) {
        state->bilinear = value == "bilinear";
        *seen |= 2;
        return 1;
    }
    if (key == "fullscreen" && !(*seen & 4) && (value == "0" || value == "1")) {
        state->fullScreen = value == "1";
        *seen |= 4;
        return 1;
    }
    if (key == "sound" && !(*seen & 8) && (value == "on" || value == "off")) {
        sound->on = value == "on";
        *seen |= 8;
        return 1;
    }
    if (key == "volume" && !(*seen & 16) && ReadVolume(value.c_str(), &sound->volume)) {
        *seen |= 16;
        return 1;
    }
    return 0;
}

// Reads the whole file into text: 1, or 0 with the reason. A missing file
// is no failure: found is then 0.
int ReadSettingsFile(const char* path, std::string* text, int* found, const char** reason) {
    uint64_t size = 0;
    FILE* file = OpenRegularFile(path, false, &size);
    *found = file != nullptr || errno != ENOENT;
    if (!file) {
        *reason = errno ? std::strerror(errno) : "not a regular file";
        return !*found;
    }
    // One byte more than ours can be tells a file too long to be ours.
    char buffer[kSettingsMaxBytes + 1];
    const size_t got = std::fread(buffer, 1, sizeof buffer, file);
    const int failed = std::ferror(file);
    *reason = failed ? "a read failed" : "";
    std::fclose(file);
    text->assign(buffer, got);
    return !failed;
}

// Makes the folder and the ones above it that are missing, as the desktop's
// conventions ask: only the player may look into a configuration folder.
int MakeFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 0;
    }
    return 1;
}

int WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        text += n;
        length -= static_cast<size_t>(n);
    }
    return 1;
}

}  // namespace

int SettingsFilePath(char* path, size_t size) {
    // The desktop's conventions take only an absolute folder.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    int written = -1;
    if (config && config[0] == '/') {
        written = std::snprintf(path, size, "%s/quibo/settings", config);
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        written = std::snprintf(path, size, "%s/.config/quibo/settings", home);
    }
    return written > 0 && static_cast<size_t>(written) < size;
}

int ReadSettingsText(const std::string& text, GameState* state) {
    if (text.size() > kSettingsMaxBytes) return 0;
    GameState read = *state;
    SoundChoice sound = soundChoice;
    int seen = 0;
    size_t at = 0;
    int lineNumber = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (++lineNumber == 1 ? line != kSettingsFirstLine : !ReadSettingsLine(line, &read, &sound, &seen)) return 0;
    }
    // Files kept before the game had sound have no sound lines.
    if ((seen & 7) != 7) return 0;
    soundChoice = sound;
    state->resIndex = read.resIndex;
    state->bilinear = read.bilinear;
    state->fullScreen = read.fullScreen;
    return 1;
}

std::string SettingsText(const GameState& state) {
    const int* size = state.resolutions[state.resIndex];
    char text[160];
    std::snprintf(text, sizeof text, "%s\nsize %dx%d\nfilter %s\nfullscreen %d\nsound %s\nvolume %d\n", kSettingsFirstLine,
                  size[0], size[1], state.bilinear ? "bilinear" : "nearest", state.fullScreen ? 1 : 0,
                  soundChoice.on ? "on" : "off", soundChoice.volume);
    return text;
}

void LoadSettings() {
    char path[4096];
    if (!SettingsFilePath(path, sizeof path)) return;
    std::string text;
    int found = 0;
    const char* reason = "";
    if (!ReadSettingsFile(path, &text, &found, &reason)) {
        std::fprintf(stderr, "quibo: %s: cannot read it (%s); the dialog starts from the defaults\n", path, reason);
        return;
    }
    if (found && !ReadSettingsText(text, &game)) {
        std::fprintf(stderr, "quibo: %s: not the game's settings; the dialog starts from the defaults\n", path);
    }
}

void SaveSettings() {
    char path[4096];
    if (!SettingsFilePath(path, sizeof path)) return;
    const std::string target = path;
    const std::string folder = target.substr(0, target.rfind('/'));
    std::string temporary = target + ".XXXXXX";
    const std::string text = SettingsText(game);
    const char* failed = nullptr;
    int fd = -1;
    if (!MakeFolders(folder)) {
        failed = std::strerror(errno);
    } else if ((fd = mkstemp(&temporary[0])) < 0) {
        failed = std::strerror(errno);
    } else {
        const int written = WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
        const int error = errno;
        const int closed = close(fd) == 0;
        if (!written || !closed) {
            failed = std::strerror(written ? errno : error);
        } else if (rename(temporary.c_str(), target.c_str()) != 0) {
            failed = std::strerror(errno);
        }
        if (failed) unlink(temporary.c_str());
    }
    if (failed) std::fprintf(stderr, "quibo: cannot keep the settings in %s: %s\n", path, failed);
}
