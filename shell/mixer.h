#pragma once

#include <cstdint>

#include "shell/sound_bank.h"
#include "shell/sound_cues.h"

// The one mixer of every program: the cues and lasting sounds of each tick
// into 16-bit stereo samples, in whole-number steps only, so that the same
// cues give the same samples everywhere. A shell hands it each tick's sound
// and asks it for samples as its audio device wants them.

constexpr int kMixerVoices = 8;
// Gains in 1/256.
constexpr int kUnitGain = 256;

struct MixerVoice {
    const std::vector<std::int16_t>* clip;  // null: the voice is free
    int at;
};

// A lasting sound's loop and its gains, which move toward the tick's by one
// step a sample (no click when a robot passes).
struct MixerHum {
    int at;
    int left, right;
    int targetLeft, targetRight;
};

struct Mixer {
    const SoundBank* bank;
    MixerVoice voices[kMixerVoices];
    MixerHum hums[kHumCount];
    int volume;  // percent, 0 to 100
    int muted;
};

// The player's sound choice, as the settings keep it.
struct SoundChoice {
    int on = 1;
    int volume = 100;
};
constexpr int kMaxVolume = 100;

// A mixer at rest on the bank, at the given volume, muted or not.
void StartMixer(Mixer* mixer, const SoundBank* bank, int volume, int muted);
// One tick's sound: its cues start (a new one takes the place of the oldest
// when every voice plays), its lasting sounds head for their places.
void MixerHear(Mixer* mixer, const TickSound& sound);
// Muted, the mixer gives silence and starts nothing; the lasting sounds
// come back at their places when it is unmuted.
void MixerMute(Mixer* mixer, int muted);
// Interleaved left, right samples of `frames` frames.
void MixerRender(Mixer* mixer, std::int16_t* out, int frames);

// The samples between the game and an audio device, one block a tick: the
// game pushes each tick's block as the tick runs, the device takes frames as
// it plays. So a cue stands in the stream at its tick's block, and the
// stream holds the game's ticks one after the other whatever the device's
// pace. A device that keeps more than kQueueLead frames waiting before new
// blocks for kQueueSlowTicks ticks in a row is slower than the game: it loses
// the oldest down to the lead, so a cue waits no longer than that and the
// device's own buffer. A device held up for a moment (a busy machine) only
// catches up, losing nothing, unless it falls kQueueFrames behind.
constexpr int kQueueLead = kTickFrames * 3 / 2;
constexpr int kQueueSlowTicks = 50;
constexpr int kQueueFrames = 64 * kTickFrames;
struct SoundQueue {
    std::int16_t samples[2 * kQueueFrames];
    int first;   // frame of the oldest sample
    int queued;  // frames waiting
    int slowTicks;  // blocks in a row that found more than the lead waiting
    long long dropped;  // frames a slow device lost
};
void QueueBlock(SoundQueue* queue, const std::int16_t* block, int frames);
// Up to `frames` frames into out; returns how many there were.
int TakeQueued(SoundQueue* queue, std::int16_t* out, int frames);

// Reads a volume as the command line and the settings give it: a whole
// number from 0 to 100 and nothing else. 1 with *volume set, else 0.
int ReadVolume(const char* text, int* volume);
