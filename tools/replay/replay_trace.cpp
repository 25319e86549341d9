/*
 * Writes the game's globals as one line of text, changing none of them.
 */
#include "tools/replay/replay_trace.h"

#include "game/game.h"
#include "shell/events.h"

// Values are told apart by position alone: the tick, twelve floats, four integers, then seven
// floats. A field added or moved must change format and arguments together.
void PrintTrace(FILE* out, int tick) {
    // %.9g gives every float back exactly.
    std::fprintf(out,
                 "tick %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %d %d %d %d"
                 " %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n",
                 tick, game.playerX, game.playerZ, game.viewAngle, game.moveAngle, game.stepX,
                 game.stepZ, game.prizeX, game.prizeZ, game.prizeSpin, game.robotTilt,
                 game.robotTiltRate, game.flareSize, game.chaser, game.playerAlive,
                 game.scorePlayer, game.scoreRobots, game.robots[0].x, game.robots[0].z,
                 game.robots[0].heading, game.robots[1].x, game.robots[1].z,
                 game.robots[1].heading, diffuseLevel[0]);
}
