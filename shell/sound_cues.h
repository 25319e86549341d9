#pragma once

#include "game/game.h"

// What the game sounds like, read from the game record after each tick and
// never written to it: so a played demo sounds as the live game did, and
// the tick, the trace and the demos are the same with sound or without.

// The sounds a tick can start, one bit each in TickSound::cues.
enum SoundCue {
    kCuePlayerPrize,  // the player took the prize
    kCueRobotPrize,   // a robot took it
    kCueCapture,      // a robot caught the player: once, however long the flicker lasts
    kCueNewGame,
    kCueBrighter,
    kCueDarker,
    kCueStep,  // a footstep while the player walks
    kCueCount
};

// The lasting sounds: the prize's hum and each robot's.
enum SoundHum { kHumPrize, kHumRobot0, kHumRobot1, kHumCount };

// Loudness of a lasting sound from 0 to kFullLevel, falling with its
// distance from the player; its side from -kFullSide (left of the view)
// through 0 (ahead or behind) to kFullSide (right).
constexpr int kFullLevel = 256;
constexpr int kFullSide = 256;
// Beyond this distance a lasting sound is not heard (the arena's diagonal is about 24).
constexpr double kHearingDistance = 20.0;
// Ticks of walking from one footstep to the next.
constexpr int kStepTicks = 18;

struct SoundPlace {
    int level;
    int side;
};

struct TickSound {
    unsigned cues;  // 1u << SoundCue for each cue that starts
    SoundPlace hums[kHumCount];
};

// What the ears keep of the tick before; zero-initialised, nothing heard yet.
struct SoundEars {
    int heard;
    int scorePlayer;
    int scoreRobots;
    int playerAlive;
    float prizeX, prizeZ;
    float playerX, playerZ;
    float light;
    int walked;  // walking ticks since the last footstep
};

// The sound of the tick just run: `light` is the brightness the keys left
// (diffuseLevel's red). The first tick heard starts no cue.
TickSound HearTick(const GameState& state, float light, SoundEars* ears);

// Where a sound at (x, z) is heard from the player's place and view.
SoundPlace PlaceOfSound(const GameState& state, float x, float z);

// The events layer hears every tick it runs (HearTick on the game record);
// a shell that plays sound takes what was heard since it last asked: 1 with
// the cues of those ticks together and the places of the last, 0 when no
// tick ran since.
void HearGameTick();
int TakeHeardSound(TickSound* sound);
