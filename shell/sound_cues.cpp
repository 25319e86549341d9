/*
 * Turns the game record after each tick into sound. Cues come from comparing the record with
 * values kept from the tick before, while the level and side of each hum come from current
 * positions alone. HearGameTick stores the result for the live game, and TakeHeardSound hands it
 * out once. Ticks heard between two takes merge: their cues add up, but the hums are the last
 * tick's.
 */
#include "shell/sound_cues.h"

#include <cmath>

namespace {

// Halves round up for negatives too: -2.5 gives -2.
int RoundToInt(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

SoundEars gameEars;
TickSound heardSound;
int heardTicks = 0;

unsigned Bit(SoundCue cue) {
    return 1u << cue;
}

}  // namespace

SoundPlace PlaceOfSound(const GameState& state, float x, float z) {
    const double dx = static_cast<double>(x) - state.playerX;
    const double dz = static_cast<double>(z) - state.playerZ;
    const double distance = std::sqrt(dx * dx + dz * dz);
    // Squared, so that a sound fades gently from far off and swells close by.
    const double near = distance >= kHearingDistance ? 0.0 : 1.0 - distance / kHearingDistance;
    // At distance 10 of 20, near is 0.5 and the level 256 * 0.25 = 64.
    SoundPlace place{RoundToInt(kFullLevel * near * near), 0};
    // At distance 0 there is no direction and the division would fail, so side stays 0.
    if (distance > 0.0) {
        // The view looks along (sin a, -cos a); its right hand is (cos a, sin a).
        const double angle = kPi * state.viewAngle / 180.0;
        const double right = (dx * fCos(angle) + dz * fSin(angle)) / distance;
        place.side = RoundToInt(kFullSide * right);
    }
    return place;
}

TickSound HearTick(const GameState& state, float light, SoundEars* ears) {
    TickSound sound{};
    sound.hums[kHumPrize] = PlaceOfSound(state, state.prizeX, state.prizeZ);
    sound.hums[kHumRobot0] = PlaceOfSound(state, state.robots[0].x, state.robots[0].z);
    sound.hums[kHumRobot1] = PlaceOfSound(state, state.robots[1].x, state.robots[1].z);

    const int moved = state.playerX != ears->playerX || state.playerZ != ears->playerZ;
    if (ears->heard) {
        // Tested first, so a prize that moves as the player scores isn't also put down to the
        // robots.
        if (state.scorePlayer > ears->scorePlayer) {
            sound.cues |= Bit(kCuePlayerPrize);
        } else if (state.scoreRobots > ears->scoreRobots || state.prizeX != ears->prizeX ||
                   state.prizeZ != ears->prizeZ) {
            // Taken while the player is caught: the robots' doing, scored or not.
            sound.cues |= Bit(kCueRobotPrize);
        }
        if (ears->playerAlive && !state.playerAlive) sound.cues |= Bit(kCueCapture);
        if (!ears->playerAlive && state.playerAlive) sound.cues |= Bit(kCueNewGame);
        if (light > ears->light) sound.cues |= Bit(kCueBrighter);
        if (light < ears->light) sound.cues |= Bit(kCueDarker);
        // A new game puts the player back at the centre: that is no step.
        if (moved && state.playerAlive && ears->playerAlive) {
            // The first walking tick steps at once, then every 18th: ticks 1, 19, 37. Any halt
            // restarts the count.
            if (ears->walked == 0) sound.cues |= Bit(kCueStep);
            ears->walked = (ears->walked + 1) % kStepTicks;
        } else {
            ears->walked = 0;
        }
    }
    // Stored only after the comparisons above, which need the old values.
    ears->heard = 1;
    ears->scorePlayer = state.scorePlayer;
    ears->scoreRobots = state.scoreRobots;
    ears->playerAlive = state.playerAlive;
    ears->prizeX = state.prizeX;
    ears->prizeZ = state.prizeZ;
    ears->playerX = state.playerX;
    ears->playerZ = state.playerZ;
    ears->light = light;
    return sound;
}

void HearGameTick() {
    const TickSound sound = HearTick(game, diffuseLevel[0], &gameEars);
    // Cues already taken are still in heardSound, so heardTicks decides whether they carry over.
    const unsigned cues = heardTicks ? heardSound.cues : 0u;
    heardSound = sound;
    heardSound.cues |= cues;
    heardTicks = 1;
}

int TakeHeardSound(TickSound* sound) {
    if (!heardTicks) return 0;
    *sound = heardSound;
    heardTicks = 0;
    return 1;
}
