#include "shell/sound_bank.h"

#include <cmath>

#include "game/game.h"

namespace {

using Clip = std::vector<std::int16_t>;

// One voice of a clip: a tone gliding from one pitch to another, its
// harmonics, a soft start and a fall to silence at its end.
struct Tone {
    double startMs;
    double lengthMs;
    double fromHz;
    double toHz;
    double peak;      // of full scale
    double second;    // share of the second harmonic
    double third;     // share of the third
    double noise;     // share of filtered noise
};

constexpr double kAttackMs = 4.0;

int Frames(double ms) {
    return static_cast<int>(ms * kSoundRate / 1000.0);
}

// The game's random sequence would move if sound drew from it: noise has its own.
struct Noise {
    std::uint32_t state = 12345u;
    double low = 0.0;
    double Next() {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        // One-pole low-pass: a thump rather than a hiss.
        low += 0.2 * (white - low);
        return low;
    }
};

void AddTone(const Tone& tone, std::vector<double>* mix) {
    const int start = Frames(tone.startMs);
    const int length = Frames(tone.lengthMs);
    const int attack = Frames(kAttackMs);
    if (static_cast<int>(mix->size()) < start + length) mix->resize(static_cast<std::size_t>(start + length), 0.0);
    Noise noise;
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / length;
        const double hz = tone.fromHz + (tone.toHz - tone.fromHz) * t;
        phase += hz / kSoundRate;
        phase -= std::floor(phase);
        const double turn = 2.0 * kPi * phase;
        double wave = fSin(turn) + tone.second * fSin(2.0 * turn) + tone.third * fSin(3.0 * turn);
        wave = wave / (1.0 + tone.second + tone.third);
        if (tone.noise > 0.0) wave = (1.0 - tone.noise) * wave + tone.noise * 3.0 * noise.Next();
        // Up over the attack, then down along a curve that ends at silence.
        const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
        const double fall = (1.0 - t) * (1.0 - t);
        (*mix)[static_cast<std::size_t>(start + i)] += tone.peak * rise * fall * wave;
    }
}

Clip ClipOf(std::initializer_list<Tone> tones) {
    std::vector<double> mix;
    Clip clip;
    for (const Tone& tone : tones) AddTone(tone, &mix);
    clip.reserve(mix.size());
    for (double value : mix) {
        const double scaled = std::floor(value * 32767.0 + 0.5);
        clip.push_back(static_cast<std::int16_t>(scaled > 32767.0 ? 32767.0 : scaled < -32767.0 ? -32767.0 : scaled));
    }
    return clip;
}

// A loop of 0.1 s: every pitch and the tremolo are whole numbers of periods
// in it, so it repeats without a seam.
Clip HumOf(double hz, double second, double third, double tremoloHz, double peak) {
    const int length = kSoundRate / 10;
    Clip clip(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double turn = 2.0 * kPi * hz * i / kSoundRate;
        double wave = fSin(turn) + second * fSin(2.0 * turn) + third * fSin(3.0 * turn);
        wave = wave / (1.0 + second + third);
        const double tremolo = 0.75 + 0.25 * fSin(2.0 * kPi * tremoloHz * i / kSoundRate);
        clip[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::floor(peak * tremolo * wave * 32767.0 + 0.5));
    }
    return clip;
}

}  // namespace

void MakeSoundBank(SoundBank* bank) {
    // Taken: two bright notes up. Lost to a robot: two low notes down.
    bank->cues[kCuePlayerPrize] = ClipOf({{0, 90, 880, 880, 0.45, 0.3, 0.0, 0.0}, {70, 140, 1320, 1320, 0.45, 0.3, 0.0, 0.0}});
    bank->cues[kCueRobotPrize] = ClipOf({{0, 110, 392, 392, 0.40, 0.0, 0.4, 0.0}, {90, 160, 262, 262, 0.40, 0.0, 0.4, 0.0}});
    // Caught: one falling sting, a little rough, played once.
    bank->cues[kCueCapture] = ClipOf({{0, 650, 440, 110, 0.45, 0.5, 0.3, 0.25}, {0, 650, 660, 165, 0.2, 0.0, 0.0, 0.0}});
    // A new game: three notes up.
    bank->cues[kCueNewGame] = ClipOf({{0, 120, 523, 523, 0.35, 0.2, 0.0, 0.0},
                                      {90, 120, 659, 659, 0.35, 0.2, 0.0, 0.0},
                                      {180, 200, 784, 784, 0.35, 0.2, 0.0, 0.0}});
    bank->cues[kCueBrighter] = ClipOf({{0, 50, 1000, 1400, 0.25, 0.0, 0.0, 0.0}});
    bank->cues[kCueDarker] = ClipOf({{0, 50, 700, 500, 0.25, 0.0, 0.0, 0.0}});
    // A footstep: a soft low thump.
    bank->cues[kCueStep] = ClipOf({{0, 40, 90, 60, 0.18, 0.0, 0.0, 0.7}});
    // The prize sings high and soft; the robots buzz low, each at its own pitch.
    bank->hums[kHumPrize] = HumOf(600, 0.0, 0.15, 10, 0.10);
    bank->hums[kHumRobot0] = HumOf(110, 0.6, 0.4, 20, 0.12);
    bank->hums[kHumRobot1] = HumOf(130, 0.6, 0.4, 30, 0.12);
}
