#pragma once

// The one record of every game variable. Default member initialisers are the
// values at process start, so `game = GameState{}` starts a run afresh.

#include <cstdint>

struct Robot {
    float x;
    float z;
    float heading;  // degrees, kept within [0, 360]
};

struct GameState {
    float playerX = 0.0f;
    float playerZ = 0.0f;
    float viewAngle = 0.0f;  // never wrapped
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
    int resolutions[5][2] = {{320, 240}, {400, 300}, {640, 480}, {800, 600}, {1024, 768}};
    int scorePlayer = 0;
    int scoreRobots = 0;
    Robot robots[2] = {};
    // The game's random sequence; a new game goes on with it.
    std::uint32_t randState = 1;
};

extern GameState game;

// Where start-up and a new game put the two robots.
void PlaceRobots();
// A new game: the player alive at the centre, both scores 0, the robots at
// their start; everything else keeps its value.
void ResetForNewGame();
