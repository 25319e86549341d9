/*
 * Turns each tick's sound into stereo samples and keeps blocks of samples until a device takes
 * them. StartMixer comes first, since hearing and rendering both use the bank it stores. MixerHear
 * only sets up voices and target gains; MixerRender moves them on, one frame at a time. The queue
 * is a ring with no tie to the mixer, filled by QueueBlock and emptied by TakeQueued. Nothing here
 * locks, so callers on different threads must keep their calls apart.
 */
#include "shell/mixer.h"

#include <cstdlib>

namespace {

// The gains of a lasting sound at its place: together they are its level,
// split between the two sides by where it is.
void HumGains(const SoundPlace& place, int* left, int* right) {
    // Both values are brought into range first, so neither gain can be negative. At side 0 each
    // ear gets half the level; at kFullSide the left gets 0 and the right the whole level.
    const int level = place.level < 0 ? 0 : place.level > kFullLevel ? kFullLevel : place.level;
    const int side = place.side < -kFullSide ? -kFullSide : place.side > kFullSide ? kFullSide : place.side;
    *left = level * (kFullSide - side) / (2 * kFullSide);
    *right = level * (kFullSide + side) / (2 * kFullSide);
}

int Toward(int value, int target) {
    return value < target ? value + 1 : value > target ? value - 1 : value;
}

std::int16_t Clamp16(int value) {
    return static_cast<std::int16_t>(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

}  // namespace

void StartMixer(Mixer* mixer, const SoundBank* bank, int volume, int muted) {
    *mixer = Mixer{};
    // The bank is not copied and playing voices point into its cues, so it must outlive the
    // mixer's use.
    mixer->bank = bank;
    mixer->volume = volume < 0 ? 0 : volume > kMaxVolume ? kMaxVolume : volume;
    mixer->muted = muted;
}

void MixerHear(Mixer* mixer, const TickSound& sound) {
    // Targets are set even while muted, so that unmuting fades the lasting sounds in at their
    // present places, not at old ones.
    for (int h = 0; h < kHumCount; ++h) {
        HumGains(sound.hums[h], &mixer->hums[h].targetLeft, &mixer->hums[h].targetRight);
    }
    if (mixer->muted) return;
    for (int cue = 0; cue < kCueCount; ++cue) {
        if (!(sound.cues & (1u << cue))) continue;
        // A free voice, else the one furthest through its clip.
        MixerVoice* chosen = &mixer->voices[0];
        for (MixerVoice& voice : mixer->voices) {
            if (!voice.clip) {
                chosen = &voice;
                break;
            }
            // Each playing voice moves one sample a frame, so the largest `at` belongs to the cue
            // that started first.
            if (voice.at > chosen->at) chosen = &voice;
        }
        *chosen = MixerVoice{&mixer->bank->cues[cue], 0};
    }
}

void MixerMute(Mixer* mixer, int muted) {
    mixer->muted = muted;
    if (!muted) return;
    // Cues are cut off for good. The lasting sounds keep their loop position and targets, and only
    // their gains drop to 0, from where they rise again once unmuted.
    for (MixerVoice& voice : mixer->voices) voice = MixerVoice{};
    for (MixerHum& hum : mixer->hums) hum.left = hum.right = 0;
}

void MixerRender(Mixer* mixer, std::int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        int left = 0;
        int right = 0;
        if (!mixer->muted) {
            for (MixerVoice& voice : mixer->voices) {
                if (!voice.clip) continue;
                const int sample = (*voice.clip)[static_cast<std::size_t>(voice.at)];
                left += sample;
                right += sample;
                if (++voice.at >= static_cast<int>(voice.clip->size())) voice = MixerVoice{};
            }
            for (int h = 0; h < kHumCount; ++h) {
                MixerHum& hum = mixer->hums[h];
                // The gains move before the check for an empty loop. A change from 0 to 100 takes
                // 100 frames.
                hum.left = Toward(hum.left, hum.targetLeft);
                hum.right = Toward(hum.right, hum.targetRight);
                const std::vector<std::int16_t>& loop = mixer->bank->hums[h];
                if (loop.empty()) continue;
                const int sample = loop[static_cast<std::size_t>(hum.at)];
                // Multiplied before dividing, as gain / kUnitGain alone would be 0 below full
                // gain: 1000 at gain 128 gives 500.
                left += sample * hum.left / kUnitGain;
                right += sample * hum.right / kUnitGain;
                if (++hum.at >= static_cast<int>(loop.size())) hum.at = 0;
            }
        }
        // Clamped only after the volume is applied: a sum of 60000 at 50 percent comes out as
        // 30000, where clamping first would leave 16383.
        out[2 * i] = Clamp16(left * mixer->volume / kMaxVolume);
        out[2 * i + 1] = Clamp16(right * mixer->volume / kMaxVolume);
    }
}

void QueueBlock(SoundQueue* queue, const std::int16_t* block, int frames) {
    // A block is cut to what fits beside the lead, so after a drop to the lead it always has room.
    if (frames > kQueueFrames - kQueueLead) frames = kQueueFrames - kQueueLead;
    queue->slowTicks = queue->queued > kQueueLead ? queue->slowTicks + 1 : 0;
    const int full = queue->queued + frames > kQueueFrames;
    if (queue->slowTicks >= kQueueSlowTicks || full) {
        queue->slowTicks = 0;
        // Positive in both cases: a slow count above 0 means more than the lead is waiting, and a
        // block cut as above can overfill the ring only then. Moving `first` on discards the
        // oldest frames.
        const int drop = queue->queued - kQueueLead;
        queue->first = (queue->first + drop) % kQueueFrames;
        queue->queued -= drop;
        queue->dropped += drop;
    }
    for (int i = 0; i < frames; ++i) {
        // The index wraps in frames and is doubled afterwards, which keeps each left and right
        // pair together.
        const int at = (queue->first + queue->queued + i) % kQueueFrames;
        queue->samples[2 * at] = block[2 * i];
        queue->samples[2 * at + 1] = block[2 * i + 1];
    }
    queue->queued += frames;
}

int TakeQueued(SoundQueue* queue, std::int16_t* out, int frames) {
    // When fewer frames wait than were asked for, the rest of `out` is not written; the caller has
    // to fill it.
    const int taken = frames < queue->queued ? frames : queue->queued;
    for (int i = 0; i < taken; ++i) {
        const int at = (queue->first + i) % kQueueFrames;
        out[2 * i] = queue->samples[2 * at];
        out[2 * i + 1] = queue->samples[2 * at + 1];
    }
    queue->first = (queue->first + taken) % kQueueFrames;
    queue->queued -= taken;
    return taken;
}

int ReadVolume(const char* text, int* volume) {
    // Refuses the leading spaces and signs that strtol would accept, as well as null and empty
    // text.
    if (!text || text[0] < '0' || text[0] > '9') return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The limit of three characters refuses "0050", while "050" still reads as 50. On any refusal
    // *volume keeps its value.
    if (*end != '\0' || value > kMaxVolume || end - text > 3) return 0;
    *volume = static_cast<int>(value);
    return 1;
}
