#pragma once

#include <cstdint>

// The game core: the one record of every game variable and the operations
// on it. Standard library only (and, where long double is narrower than IEEE
// quad, GCC's quadmath behind fCos, fSin and fAsin); the shells, the renderer
// and the tools call these.

// Default member initialisers are the values at process start, so
// `game = GameState{}` starts a run afresh.

struct Robot {
    float x;
    float z;
    float heading;  // degrees, kept within [0, 360]
};

// The window sizes the setup dialog offers, in GameState::resolutions.
constexpr int kResolutionCount = 5;

struct GameState {
    float playerX = 0.0f;
    float playerZ = 0.0f;
    float viewAngle = 0.0f;  // wrapped into [0, 360) only from 2^24 on
    float moveAngle = 0.0f;
    float stepX = 0.0f;
    float stepZ = 0.0f;
    float prizeX = 2.0f;
    float prizeZ = 2.0f;
    float prizeSpin = 0.0f;
    float robotTilt = 0.0f;
    float robotTiltRate = 0.7f;
    float flareSize = 0.3f;
    float lightPosition[4] = {0.1f, 0.0f, 1.0f, 0.4f};
    float lightDiffuse[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    int chaser = 0;
    int keyLeft = 0;
    int keyRight = 0;
    int keyUp = 0;
    int keyDown = 0;
    int keyCtrl = 0;
    int keyZ = 0;
    int keyX = 0;
    int playerAlive = 1;
    int fullScreen = 0;
    int bilinear = 1;
    int resIndex = 2;
    int resolutions[kResolutionCount][2] = {{320, 240}, {400, 300}, {640, 480}, {800, 600}, {1024, 768}};
    int scorePlayer = 0;
    int scoreRobots = 0;
    Robot robots[2] = {};
    // The game's random sequence; a new game goes on with it.
    std::uint32_t randState = 1;
};

extern GameState game;

// Diffuse colour of light 0 as the brightness keys leave it, for the events
// to change and the trace to show; lightDiffuse is the one start-up sets.
// Never reset, not even by a new game.
extern float diffuseLevel[4];

// Where start-up and a new game put the two robots.
void PlaceRobots();
// A new game: the player alive at the centre, both scores 0, the robots at
// their start; everything else keeps its value.
void ResetForNewGame();

// Root of a*a + b*b: squares and sum in double, the root rounded to float.
float fDist(float a, float b);
// a when b > a, else b (the second on a tie).
float fMin(float a, float b);
// b when b > a, else a (the first on a tie).
float fMax(float a, float b);

// Turns degrees into radians, and fAsin's radians back into degrees.
constexpr double kPi = 3.141592653589793;

// Cosine, sine and arc sine of a double, correctly rounded to double. The game
// takes these instead of the platform's math library, whose results differ
// between the two programs (near zero in the last digits), so that both play
// the same bits.
double fCos(double x);
double fSin(double x);
double fAsin(double x);

// Turns, walks and side-steps the player from the held keys, then holds him
// inside the arena. First phase of every tick.
void MovePlayer();

// The game's own random number, 0 to 32767: the generator of the Windows
// runtime's rand(), never seeded, so every program draws the same sequence.
// The prize places and the capture flicker are its only users.
int GameRand();
// The player's prize test: respawn, and a point while the player is alive.
void CheckPlayerPickup();
// New random place for the prize, then a new choice of hunter.
void RespawnPrize();
// One coordinate on the grid -8.55 .. 8.379 in steps of 0.171.
float RandomArenaCoord();
// The robot with the larger robot-to-prize rectangle hunts (robot 1 on a tie).
void ChooseChaser();
void AdvanceSpinAndTilt();
void PulseFlare();

// One robot's step: capture, pickup, role, turn, approach, clamp.
void UpdateRobot(int i);
// Heading in [0, 360] that turns the model's +z axis toward (dx, dz).
float TargetHeading(float dx, float dz);

// Advances the whole game by one step: player, pickup, animation, robots, flare.
void GameTick();
