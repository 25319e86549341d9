// The sound layer on its own: which cues a tick gives from the game record,
// the sounds the bank makes, and the samples the mixer makes of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "shell/mixer.h"
#include "shell/sound_bank.h"
#include "shell/sound_cues.h"

namespace {

const SoundBank& Bank() {
    static SoundBank bank;
    static const int made = (MakeSoundBank(&bank), 1);
    (void)made;
    return bank;
}

unsigned Bit(SoundCue cue) {
    return 1u << cue;
}

// What a run of the mixer gives: its length up to the last sound, the
// largest sample on each side, and every sample.
struct Heard {
    int length = 0;
    int peakLeft = 0;
    int peakRight = 0;
    std::vector<std::int16_t> samples;
};

Heard Render(Mixer* mixer, int frames) {
    Heard heard;
    heard.samples.resize(static_cast<std::size_t>(2 * frames));
    MixerRender(mixer, heard.samples.data(), frames);
    for (int i = 0; i < frames; ++i) {
        const int left = std::abs(heard.samples[2 * i]);
        const int right = std::abs(heard.samples[2 * i + 1]);
        if (left || right) heard.length = i + 1;
        if (left > heard.peakLeft) heard.peakLeft = left;
        if (right > heard.peakRight) heard.peakRight = right;
    }
    return heard;
}

int Peak(const std::vector<std::int16_t>& clip) {
    int peak = 0;
    for (std::int16_t s : clip) peak = std::abs(s) > peak ? std::abs(s) : peak;
    return peak;
}

// Frames up to a clip's last sample that sounds at the volume.
int Audible(const std::vector<std::int16_t>& clip, int volume = 100) {
    int length = static_cast<int>(clip.size());
    while (length > 0 && clip[static_cast<std::size_t>(length - 1)] * volume / 100 == 0) --length;
    return length;
}

TickSound CuesOnly(unsigned cues) {
    TickSound sound{};
    sound.cues = cues;
    return sound;
}

TickSound HumAt(SoundHum hum, int level, int side) {
    TickSound sound{};
    sound.hums[hum] = SoundPlace{level, side};
    return sound;
}

std::uint64_t Fnv(const std::vector<std::int16_t>& clip, std::uint64_t hash) {
    for (std::int16_t s : clip) {
        for (int b = 0; b < 2; ++b) {
            hash ^= (static_cast<std::uint16_t>(s) >> (8 * b)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

}  // namespace

// Every sound is short, clear of clipping and not too loud; the capture
// sting is the longest cue, under a second; the hums are soft.
TEST(SoundBank, ShortClearSounds) {
    const SoundBank& bank = Bank();
    for (int cue = 0; cue < kCueCount; ++cue) {
        SCOPED_TRACE(cue);
        EXPECT_GT(bank.cues[cue].size(), 0u);
        EXPECT_LE(bank.cues[cue].size(), static_cast<std::size_t>(kSoundRate * 7 / 10));
        EXPECT_GT(Peak(bank.cues[cue]), 2000);
        EXPECT_LE(Peak(bank.cues[cue]), 20000);
        // Each ends in silence: no click at its end.
        EXPECT_LE(std::abs(bank.cues[cue].back()), 4);
    }
    for (int hum = 0; hum < kHumCount; ++hum) {
        SCOPED_TRACE(hum);
        EXPECT_EQ(bank.hums[hum].size(), static_cast<std::size_t>(kSoundRate / 10));
        EXPECT_LE(Peak(bank.hums[hum]), 4000);
        // The loop joins without a seam: its first sample follows its last as any other.
        EXPECT_LE(std::abs(bank.hums[hum].front() - bank.hums[hum].back()), 400);
    }
}

// The same samples on every platform: the web build is held to this hash too.
TEST(SoundBank, SameSamplesEverywhere) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto& clip : Bank().cues) hash = Fnv(clip, hash);
    for (const auto& clip : Bank().hums) hash = Fnv(clip, hash);
    EXPECT_EQ(hash, 0x4fc51a661ec48380u) << std::hex << hash;
}

// The table: a sequence of ticks' sounds, one per tick of kTickFrames, to the
// samples they must give.
struct MixCase {
    const char* name;
    std::vector<TickSound> ticks;
    int volume;
    int muted;
    int length;  // frames up to the last sound; -1: the whole run
    int peakLeft, peakRight;  // -1: the clip's own peak
};

TEST(Mixer, CueSequencesToSamples) {
    const SoundBank& bank = Bank();
    const int prize = Audible(bank.cues[kCuePlayerPrize]);
    const int sting = Audible(bank.cues[kCueCapture]);
    const int step = Audible(bank.cues[kCueStep]);
    const int stingPeak = Peak(bank.cues[kCueCapture]);
    const MixCase cases[] = {
        {"nothing", {CuesOnly(0)}, 100, 0, 0, 0, 0},
        {"the prize taken: its clip on both sides", {CuesOnly(Bit(kCuePlayerPrize))}, 100, 0, prize, -1, -1},
        {"the sting a tick later", {CuesOnly(0), CuesOnly(Bit(kCueCapture))}, 100, 0, kTickFrames + sting,
         stingPeak, stingPeak},
        {"half volume: half the peak", {CuesOnly(Bit(kCueCapture))}, 50, 0, Audible(bank.cues[kCueCapture], 50), stingPeak / 2, stingPeak / 2},
        {"muted: silence", {CuesOnly(Bit(kCueCapture)), HumAt(kHumPrize, kFullLevel, 0)}, 100, 1, 0, 0, 0},
        {"volume 0: silence", {CuesOnly(Bit(kCueCapture))}, 0, 0, 0, 0, 0},
        {"a step after the prize, overlapping", {CuesOnly(Bit(kCuePlayerPrize)), CuesOnly(Bit(kCueStep))}, 100,
         0, std::max(prize, kTickFrames + step), -1, -1},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        StartMixer(&mixer, &bank, c.volume, c.muted);
        const int frames = kSoundRate;
        std::vector<std::int16_t> all;
        for (const TickSound& tick : c.ticks) {
            MixerHear(&mixer, tick);
            const Heard part = Render(&mixer, kTickFrames);
            all.insert(all.end(), part.samples.begin(), part.samples.end());
        }
        const Heard rest = Render(&mixer, frames);
        all.insert(all.end(), rest.samples.begin(), rest.samples.end());
        Heard heard;
        for (std::size_t i = 0; i < all.size() / 2; ++i) {
            const int left = std::abs(all[2 * i]);
            const int right = std::abs(all[2 * i + 1]);
            if (left || right) heard.length = static_cast<int>(i) + 1;
            heard.peakLeft = std::max(heard.peakLeft, left);
            heard.peakRight = std::max(heard.peakRight, right);
        }
        EXPECT_EQ(heard.length, c.length);
        const int clipPeak = c.ticks[0].cues ? Peak(bank.cues[__builtin_ctz(c.ticks[0].cues)]) : 0;
        EXPECT_EQ(heard.peakLeft, c.peakLeft >= 0 ? c.peakLeft : std::max(heard.peakLeft, clipPeak));
        EXPECT_EQ(heard.peakRight, c.peakRight >= 0 ? c.peakRight : std::max(heard.peakRight, clipPeak));
    }
}

// Sample for sample: a cue alone is its clip on both sides, from the first
// sample of the render after the tick that started it; at volume 50 each
// sample is half of it, rounded toward zero.
TEST(Mixer, CueIsItsClipSampleForSample) {
    const SoundBank& bank = Bank();
    for (int volume : {100, 50, 30}) {
        SCOPED_TRACE(volume);
        Mixer mixer;
        StartMixer(&mixer, &bank, volume, 0);
        MixerHear(&mixer, CuesOnly(Bit(kCueNewGame)));
        const std::vector<std::int16_t>& clip = bank.cues[kCueNewGame];
        const Heard heard = Render(&mixer, static_cast<int>(clip.size()) + 10);
        for (std::size_t i = 0; i < clip.size(); ++i) {
            ASSERT_EQ(heard.samples[2 * i], clip[i] * volume / 100) << i;
            ASSERT_EQ(heard.samples[2 * i + 1], clip[i] * volume / 100) << i;
        }
        for (std::size_t i = clip.size(); i < clip.size() + 10; ++i) ASSERT_EQ(heard.samples[2 * i], 0);
    }
}

// A lasting sound on the left of the view is heard on the left only, on the
// right on the right, ahead on both alike; its gains move a step a sample.
TEST(Mixer, StereoSideOfALastingSound) {
    const SoundBank& bank = Bank();
    struct Case {
        int side;
        bool left, right;
    } cases[] = {{-kFullSide, true, false}, {kFullSide, false, true}, {0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Mixer mixer;
        StartMixer(&mixer, &bank, 100, 0);
        MixerHear(&mixer, HumAt(kHumRobot0, kFullLevel, c.side));
        const Heard heard = Render(&mixer, kSoundRate / 2);
        EXPECT_EQ(heard.peakLeft > 0, c.left);
        EXPECT_EQ(heard.peakRight > 0, c.right);
        if (c.left && c.right) {
            EXPECT_EQ(heard.peakLeft, heard.peakRight);
        }
        EXPECT_EQ(mixer.hums[kHumRobot0].left + mixer.hums[kHumRobot0].right, kFullLevel);
    }
    // Nothing sounds at once: the first sample's gain is one step.
    Mixer mixer;
    StartMixer(&mixer, &bank, 100, 0);
    MixerHear(&mixer, HumAt(kHumPrize, kFullLevel, kFullSide));
    std::int16_t first[2];
    MixerRender(&mixer, first, 1);
    EXPECT_EQ(mixer.hums[kHumPrize].right, 1);
    EXPECT_EQ(first[1], bank.hums[kHumPrize][0] * 1 / kUnitGain);
}

// Where the cues place a sound: level falls with distance, side by the view.
TEST(SoundCues, PlaceFallsWithDistanceAndFollowsTheView) {
    GameState state;  // at the centre, looking along -z: the right hand is +x
    const SoundPlace near = PlaceOfSound(state, 2.0f, 0.0f);
    const SoundPlace mid = PlaceOfSound(state, 6.0f, 0.0f);
    const SoundPlace far = PlaceOfSound(state, 12.0f, 0.0f);
    const SoundPlace beyond = PlaceOfSound(state, 8.0f, -20.0f);
    EXPECT_GT(near.level, mid.level);
    EXPECT_GT(mid.level, far.level);
    EXPECT_GT(far.level, 0);
    EXPECT_EQ(beyond.level, 0);
    EXPECT_EQ(near.side, kFullSide);
    EXPECT_EQ(PlaceOfSound(state, -3.0f, 0.0f).side, -kFullSide);
    EXPECT_EQ(PlaceOfSound(state, 0.0f, -3.0f).side, 0);
    EXPECT_EQ(PlaceOfSound(state, 0.0f, 0.0f).level, kFullLevel);
    // Turned right by 90 degrees, the player faces +x: what was on his right is ahead,
    // and what was behind him (+z) is on his right.
    state.viewAngle = 90.0f;
    EXPECT_EQ(PlaceOfSound(state, 3.0f, 0.0f).side, 0);
    EXPECT_EQ(PlaceOfSound(state, 0.0f, 3.0f).side, kFullSide);
}

// The cues of a tick from the record before and after it; the record is
// only read.
TEST(SoundCues, TicksToCues) {
    struct Case {
        const char* name;
        void (*change)(GameState*, float* light);
        unsigned cues;
    };
    const Case cases[] = {
        {"nothing", [](GameState*, float*) {}, 0},
        {"the player scores", [](GameState* s, float*) { s->scorePlayer++; s->prizeX = -3.0f; },
         Bit(kCuePlayerPrize)},
        {"the robots score", [](GameState* s, float*) { s->scoreRobots++; s->prizeX = -3.0f; },
         Bit(kCueRobotPrize)},
        {"the prize moves while the player is caught", [](GameState* s, float*) { s->prizeZ = 5.0f; },
         Bit(kCueRobotPrize)},
        {"caught", [](GameState* s, float*) { s->playerAlive = 0; }, Bit(kCueCapture)},
        {"brighter", [](GameState*, float* l) { *l += 0.1f; }, Bit(kCueBrighter)},
        {"darker", [](GameState*, float* l) { *l -= 0.1f; }, Bit(kCueDarker)},
        {"a first step", [](GameState* s, float*) { s->playerX += 0.25f; }, Bit(kCueStep)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state;
        float light = 0.4f;
        SoundEars ears{};
        EXPECT_EQ(HearTick(state, light, &ears).cues, 0u);  // the first tick heard
        c.change(&state, &light);
        const GameState before = state;
        EXPECT_EQ(HearTick(state, light, &ears).cues, c.cues);
        EXPECT_EQ(std::memcmp(&before, &state, sizeof state), 0);
    }
}

// The sting once for a whole flicker, the new game once; steps every
// kStepTicks ticks of walking, none while standing or caught.
TEST(SoundCues, OnceForALongState) {
    GameState state;
    SoundEars ears{};
    HearTick(state, 0.4f, &ears);
    state.playerAlive = 0;
    int stings = 0;
    for (int tick = 0; tick < 500; ++tick) stings += (HearTick(state, 0.4f, &ears).cues & Bit(kCueCapture)) != 0;
    EXPECT_EQ(stings, 1);
    ResetForNewGame();
    state.playerAlive = 1;
    EXPECT_EQ(HearTick(state, 0.4f, &ears).cues, Bit(kCueNewGame));
    int steps = 0;
    for (int tick = 0; tick < 5 * kStepTicks; ++tick) {
        state.playerX = static_cast<float>(tick % 2 ? 1.0 : -1.0);
        steps += (HearTick(state, 0.4f, &ears).cues & Bit(kCueStep)) != 0;
    }
    EXPECT_EQ(steps, 5);
    for (int tick = 0; tick < 100; ++tick) EXPECT_EQ(HearTick(state, 0.4f, &ears).cues & Bit(kCueStep), 0u);
}

TEST(Mixer, ReadVolume) {
    const struct {
        const char* text;
        int ok;
        int volume;
    } cases[] = {{"0", 1, 0}, {"50", 1, 50}, {"100", 1, 100}, {"101", 0, 0}, {"-1", 0, 0}, {"", 0, 0},
                 {"5x", 0, 0}, {" 5", 0, 0}, {"0100", 0, 0}, {"99999999999999999999", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int volume = -7;
        EXPECT_EQ(ReadVolume(c.text, &volume), c.ok);
        EXPECT_EQ(volume, c.ok ? c.volume : -7);
    }
}

// The queue to a device: blocks in the order pushed, taken in any sizes; a
// device held up for a moment loses nothing; one that stays behind, or falls
// the whole queue behind, loses the oldest frames down to the lead, never
// the block just pushed.
namespace {

// Block b: its frames count up from b * 1000, the right side the left's negative.
void PushBlock(SoundQueue* queue, int b) {
    std::vector<std::int16_t> block(2 * kTickFrames);
    for (int i = 0; i < kTickFrames; ++i) {
        block[2 * i] = static_cast<std::int16_t>(b % 30 * 1000 + i);
        block[2 * i + 1] = static_cast<std::int16_t>(-(b % 30 * 1000 + i));
    }
    QueueBlock(queue, block.data(), kTickFrames);
}

// Takes all that waits; 1 when it is blocks first .. first + count - 1 whole, in order.
int TakesBlocks(SoundQueue* queue, int first, int count) {
    std::vector<std::int16_t> out(2 * kQueueFrames);
    int got = TakeQueued(queue, out.data(), 100);
    got += TakeQueued(queue, out.data() + 200, kQueueFrames);
    if (got != count * kTickFrames) return 0;
    for (int f = 0; f < got; ++f) {
        const int expected = (first + f / kTickFrames) % 30 * 1000 + f % kTickFrames;
        if (out[2 * f] != expected || out[2 * f + 1] != -expected) return 0;
    }
    return 1;
}

}  // namespace

TEST(SoundQueue, BlocksInOrderAndABoundedLead) {
    static SoundQueue queue;
    queue = SoundQueue{};
    // Held up for ten ticks: all ten wait, and come whole.
    for (int b = 0; b < 10; ++b) PushBlock(&queue, b);
    EXPECT_EQ(queue.dropped, 0);
    EXPECT_TRUE(TakesBlocks(&queue, 0, 10));
    EXPECT_EQ(TakeQueued(&queue, nullptr, 0), 0);
    // Behind by three blocks, tick after tick: after kQueueSlowTicks the
    // oldest go, down to the lead, and the newest block is whole.
    std::vector<std::int16_t> out(2 * kTickFrames);
    int b = 0;
    for (; b < 3; ++b) PushBlock(&queue, b);  // the third finds more than the lead: slow once
    for (int tick = 2; tick < kQueueSlowTicks; ++tick, ++b) {
        PushBlock(&queue, b);
        ASSERT_EQ(TakeQueued(&queue, out.data(), kTickFrames), kTickFrames);
        ASSERT_EQ(queue.dropped, 0) << tick;
    }
    PushBlock(&queue, b);
    EXPECT_EQ(queue.dropped, 3 * kTickFrames - kQueueLead);
    EXPECT_EQ(queue.queued, kQueueLead + kTickFrames);
    // Never taken at all: the oldest give way, the queue never holds more
    // than it can, and every frame is either waiting or dropped.
    queue = SoundQueue{};
    const int pushed = 3 * kQueueFrames / kTickFrames;
    for (int n = 0; n < pushed; ++n) {
        PushBlock(&queue, n);
        ASSERT_LE(queue.queued, kQueueFrames);
    }
    EXPECT_EQ(queue.dropped + queue.queued, static_cast<long long>(pushed) * kTickFrames);
    // What waits is the newest frames pushed, in order, the last block whole at the end.
    const int waiting = queue.queued;
    std::vector<std::int16_t> all(2 * kQueueFrames);
    ASSERT_EQ(TakeQueued(&queue, all.data(), kQueueFrames), waiting);
    for (int back = 1; back <= waiting; ++back) {
        const int frame = pushed * kTickFrames - back;
        const int expected = frame / kTickFrames % 30 * 1000 + frame % kTickFrames;
        ASSERT_EQ(all[2 * (waiting - back)], expected) << back;
    }
}
