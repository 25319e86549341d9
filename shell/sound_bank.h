#pragma once

#include <cstdint>
#include <vector>

#include "shell/sound_cues.h"

// The game's own sounds, made by synthesis at start-up (no sound file is
// read): one mono clip per cue and a seamless loop per lasting sound, 16-bit
// samples at kSoundRate. The same arithmetic on every platform (the game's
// own sine), so every program makes the same samples.

constexpr int kSoundRate = 48000;
// One game tick of samples.
constexpr int kTickFrames = kSoundRate / 100;

struct SoundBank {
    std::vector<std::int16_t> cues[kCueCount];
    std::vector<std::int16_t> hums[kHumCount];
};

void MakeSoundBank(SoundBank* bank);
