// The setup dialog's last choice as text: read the way a player may have
// edited it, written back with the player's other lines kept.
#include <cstdio>
#include <string>
#include <vector>

#include "game/game.h"
#include "shell/mixer.h"
#include "shell/sdl/sdl_settings.h"

namespace {

// Our own file is a few dozen bytes; a player's notes may add some, but a
// file this long is no settings file.
constexpr size_t kSettingsMaxBytes = 64 * 1024;

const char kSettingsFirstLine[] = "# quibo settings";

// Files kept before the game had sound have no sound lines: every line may be missing.
enum Setting { kSize, kFilter, kFullScreen, kSound, kVolume, kSettingCount };
const char* const kSettingNames[kSettingCount] = {"size", "filter", "fullscreen", "sound", "volume"};

// A carriage return that no line feed follows (an old Mac's line end, a
// stray one) is a blank too.
int IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A text holds no control character but the tab and the line ends.
int IsTextByte(unsigned char c) {
    return c >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

// One line as the file has it: its words, and its end ("\n", "\r\n" or "").
struct Line {
    std::string text;  // without its end
    std::string end;
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        Line line;
        if (end == std::string::npos) {
            line.text = text.substr(at);
            at = text.size();
        } else {
            line.text = text.substr(at, end - at);
            line.end = "\n";
            at = end + 1;
        }
        // CR LF is one line end; a CR alone is a blank of the line's.
        if (!line.end.empty() && !line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end = "\r" + line.end;
        }
        lines.push_back(line);
    }
    return lines;
}

// The line's key and value, blanks around them taken off; 0 for a blank or comment line.
int KeyAndValue(const std::string& line, std::string* key, std::string* value) {
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    size_t stop = line.size();
    while (stop > start && IsBlank(line[stop - 1])) --stop;
    if (start == stop || line[start] == '#') return 0;
    size_t keyEnd = start;
    while (keyEnd < stop && !IsBlank(line[keyEnd])) ++keyEnd;
    size_t valueStart = keyEnd;
    while (valueStart < stop && IsBlank(line[valueStart])) ++valueStart;
    *key = line.substr(start, keyEnd - start);
    *value = line.substr(valueStart, stop - valueStart);
    return 1;
}

int SettingOf(const std::string& key) {
    for (int i = 0; i < kSettingCount; ++i) {
        if (key == kSettingNames[i]) return i;
    }
    return -1;
}

// Takes one setting's value into state; 0 for a value it cannot have.
int TakeValue(int setting, const std::string& value, GameState* state, SoundChoice* sound) {
    switch (setting) {
        case kSize:
            for (int i = 0; i < kResolutionCount; ++i) {
                const int* size = state->resolutions[i];
                if (value == std::to_string(size[0]) + "x" + std::to_string(size[1])) {
                    state->resIndex = i;
                    return 1;
                }
            }
            return 0;
        case kFilter:
            if (value != "bilinear" && value != "nearest") return 0;
            state->bilinear = value == "bilinear";
            return 1;
        case kFullScreen:
            if (value != "0" && value != "1") return 0;
            state->fullScreen = value == "1";
            return 1;
        case kSound:
            if (value != "on" && value != "off") return 0;
            sound->on = value == "on";
            return 1;
        case kVolume:
            return ReadVolume(value.c_str(), &sound->volume);
        default:
            return 0;
    }
}

std::string ValueOf(int setting, const GameState& state) {
    switch (setting) {
        case kSize: {
            const int* size = state.resolutions[state.resIndex];
            return std::to_string(size[0]) + "x" + std::to_string(size[1]);
        }
        case kFilter: return state.bilinear ? "bilinear" : "nearest";
        case kFullScreen: return state.fullScreen ? "1" : "0";
        case kSound: return soundChoice.on ? "on" : "off";
        default: return std::to_string(soundChoice.volume);
    }
}

}  // namespace

SoundChoice soundChoice;

SettingsReading ReadSettingsText(const std::string& text, GameState* state) {
    SettingsReading reading{0, 0, 0};
    if (text.size() > kSettingsMaxBytes) return reading;
    for (const char c : text) {
        if (!IsTextByte(static_cast<unsigned char>(c))) return reading;
    }
    GameState read = *state;
    SoundChoice sound = soundChoice;
    const std::vector<Line> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string key;
        std::string value;
        if (!KeyAndValue(lines[i].text, &key, &value)) continue;
        const int setting = SettingOf(key);
        if (setting >= 0 && TakeValue(setting, value, &read, &sound)) continue;
        if (reading.badLines++ == 0) reading.badLine = static_cast<int>(i + 1);
    }
    state->resIndex = read.resIndex;
    state->bilinear = read.bilinear;
    state->fullScreen = read.fullScreen;
    soundChoice = sound;
    reading.text = 1;
    return reading;
}

std::string SettingsText(const GameState& state, const std::string& kept) {
    std::vector<Line> lines = SplitLines(kept);
    // The file's own line end for the lines added; LF for a new file.
    std::string end = "\n";
    for (const Line& line : lines) {
        if (!line.end.empty()) {
            end = line.end;
            break;
        }
    }
    if (lines.empty()) lines.push_back(Line{kSettingsFirstLine, end});
    int written[kSettingCount] = {};
    for (Line& line : lines) {
        std::string key;
        std::string value;
        if (!KeyAndValue(line.text, &key, &value)) continue;
        const int setting = SettingOf(key);
        if (setting < 0) continue;
        line.text = key + " " + ValueOf(setting, state);
        written[setting] = 1;
    }
    // A last line without its end gets one before lines follow it.
    std::string text;
    for (const Line& line : lines) text += line.text + line.end;
    for (int i = 0; i < kSettingCount; ++i) {
        if (written[i]) continue;
        if (!text.empty() && text.back() != '\n') text += end;
        text += std::string(kSettingNames[i]) + " " + ValueOf(i, state) + end;
    }
    return text;
}
