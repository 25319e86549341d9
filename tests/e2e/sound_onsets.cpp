// Where the game's cues sound in a recorded stream (16-bit stereo at the
// mixer's rate, as SDL's disk driver writes it and the page's tap gives it),
// against the ticks the replay tool's trace gives for their events.
//
//   sound_onsets STREAM TRACE VOLUME [FIRST GAPS]
//       each cue found where its tick says, at VOLUME percent of its clip; one
//       line a cue. The stream starts with the block of tick FIRST (1 unless
//       told); GAPS, a file of "TICK FRAMES" lines, names silences a player
//       put in before a tick's block (the page's, when it fell behind).
//   sound_onsets --silent STREAM       every sample is zero
//
// The events are read from the trace by their own rules (a score up, the
// prize moved, the capture, a new game, the light), not by the game's cue
// module; each is looked for by its clip (the sound bank, made as the game
// makes it) and must stand within a tick and the device's buffer of the line
// through all of them. Exit 0 when all do, 1 otherwise.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/sound_bank.h"

namespace {

// A device's buffer, in frames, with room to spare: the Linux program's is a
// tick; in the page's stream the blocks stand one after another as well.
constexpr int kBufferFrames = 1024;
// Of each clip the first this many frames are looked for: its start.
constexpr int kMatchFrames = 1200;

struct Event {
    long tick;
    SoundCue cue;
};

const char* CueName(SoundCue cue) {
    switch (cue) {
        case kCuePlayerPrize: return "player-prize";
        case kCueRobotPrize: return "robot-prize";
        case kCueCapture: return "capture";
        case kCueNewGame: return "new-game";
        case kCueBrighter: return "brighter";
        case kCueDarker: return "darker";
        default: return "?";
    }
}

std::vector<Event> EventsOfTrace(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::vector<Event> events;
    int have = 0;
    double prizeX = 0, prizeZ = 0, light = 0;
    int alive = 1, scorePlayer = 0, scoreRobots = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word != "tick") continue;
        long tick;
        double f[24];
        words >> tick;
        for (int i = 1; i <= 23 && words >> f[i]; ++i) {}
        const double px = f[7], pz = f[8], lightNow = f[23];
        const int aliveNow = static_cast<int>(f[14]), sp = static_cast<int>(f[15]), sr = static_cast<int>(f[16]);
        if (have) {
            if (sp > scorePlayer) events.push_back({tick, kCuePlayerPrize});
            else if (sr > scoreRobots || px != prizeX || pz != prizeZ) events.push_back({tick, kCueRobotPrize});
            if (alive && !aliveNow) events.push_back({tick, kCueCapture});
            if (!alive && aliveNow) events.push_back({tick, kCueNewGame});
            if (lightNow > light) events.push_back({tick, kCueBrighter});
            if (lightNow < light) events.push_back({tick, kCueDarker});
        }
        have = 1;
        prizeX = px, prizeZ = pz, light = lightNow, alive = aliveNow, scorePlayer = sp, scoreRobots = sr;
    }
    return events;
}

std::vector<double> MonoStream(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<double> mono;
    std::int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) mono.push_back((frame[0] + frame[1]) / 2.0);
    return mono;
}

struct Match {
    long at = -1;
    double score = 0;  // normalised correlation, 1 for the clip alone
    double gain = 0;   // the clip's share in the stream there
};

Match FindClip(const std::vector<double>& mono, const std::vector<std::int16_t>& clip, long from, long to) {
    const int n = static_cast<int>(clip.size()) < kMatchFrames ? static_cast<int>(clip.size()) : kMatchFrames;
    double clipEnergy = 0;
    for (int i = 0; i < n; ++i) clipEnergy += static_cast<double>(clip[i]) * clip[i];
    Match best;
    if (from < 0) from = 0;
    for (long at = from; at <= to && at + n <= static_cast<long>(mono.size()); ++at) {
        double dot = 0, energy = 0;
        for (int i = 0; i < n; ++i) {
            dot += mono[at + i] * clip[i];
            energy += mono[at + i] * mono[at + i];
        }
        if (energy <= 0) continue;
        const double score = dot / std::sqrt(clipEnergy * energy);
        if (score > best.score) best = Match{at, score, dot / clipEnergy};
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--silent") == 0) {
        const std::vector<double> mono = MonoStream(argv[2]);
        std::ifstream in(argv[2], std::ios::binary);
        std::int16_t sample;
        long loud = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) loud += sample != 0;
        std::printf("%zu frames, %ld samples not zero\n", mono.size(), loud);
        return mono.empty() || loud != 0;
    }
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: sound_onsets STREAM TRACE VOLUME [FIRST GAPS] | --silent STREAM\n");
        return 2;
    }
    const long first = argc == 6 ? std::atol(argv[4]) : 1;
    std::vector<std::pair<long, long>> gaps;
    if (argc == 6) {
        std::ifstream in(argv[5]);
        long tick, frames;
        while (in >> tick >> frames) gaps.emplace_back(tick, frames);
    }
    SoundBank bank;
    MakeSoundBank(&bank);
    const std::vector<double> mono = MonoStream(argv[1]);
    const std::vector<Event> events = EventsOfTrace(argv[2]);
    const double volume = std::atof(argv[3]) / 100.0;
    if (events.empty()) {
        std::printf("no events in the trace\n");
        return 1;
    }
    // The stream starts with the first tick, one block a tick: a cue of
    // tick T is due at the start of block T. It must start within a tick and
    // the device's buffer of that, and a cue that overlaps no other sound at
    // the volume's share of its clip.
    int failed = 0;
    long worst = 0;
    for (std::size_t e = 0; e < events.size(); ++e) {
        const Event& event = events[e];
        // Before the stream began (the page's first touch): not in it.
        if (event.tick < first) continue;
        long due = (event.tick - first) * kTickFrames;
        for (const auto& gap : gaps) due += gap.first <= event.tick ? gap.second : 0;
        const Match match = FindClip(mono, bank.cues[event.cue], due - kTickFrames, due + kTickFrames + kBufferFrames);
        const long before = e > 0 ? event.tick - events[e - 1].tick : 1000;
        const long after = e + 1 < events.size() ? events[e + 1].tick - event.tick : 1000;
        // A silence the player put in within the clip's start cuts it in two.
        int cut = 0;
        for (const auto& gap : gaps) {
            cut |= gap.first > event.tick && (gap.first - event.tick) * kTickFrames < kMatchFrames;
        }
        const int alone =
            !cut && before * kTickFrames > kMatchFrames && after * kTickFrames > kMatchFrames;
        const int found = match.at >= 0 && (!alone || (match.score > 0.5 && std::fabs(match.gain - volume) < 0.2));
        std::printf("tick %ld %s at frame %ld (%+ld from its tick) score %.2f gain %.2f%s%s\n", event.tick,
                    CueName(event.cue), match.at, match.at - due, match.score, match.gain, cut ? " (cut by a gap)" : alone ? "" : " (overlapped)",
                    found ? "" : "  NOT FOUND");
        failed |= !found;
        if (found && std::labs(match.at - due) > worst) worst = std::labs(match.at - due);
    }
    std::printf("%zu cues, %s; the farthest %ld frames from its tick\n", events.size(),
                failed ? "not all found" : "all found", worst);
    return failed;
}
