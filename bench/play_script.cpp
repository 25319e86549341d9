// Prints a replay script of live play for the frame benchmark: the player
// turns toward the prize, walks to it and takes it, again and again, and keeps
// away from the robots. Each tick's keys are the ones whose next ticks, held
// on, bring the player nearest the prize without a capture, tried on copies of
// the game itself. Fails unless the whole run is played without a capture and
// with prizes taken.
//   play_script TICKS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game.h"

namespace {

struct Keys {
    int left, right, up;
};

const Keys kChoices[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
const int kLookAhead = 20;

void Hold(const Keys& k) {
    game.keyLeft = k.left;
    game.keyRight = k.right;
    game.keyUp = k.up;
}

// How good holding k for the next ticks is: prizes taken, then nearness to
// the prize; a capture rules it out.
double Worth(const Keys& k) {
    const GameState saved = game;
    Hold(k);
    double worth = 0;
    for (int t = 0; t < kLookAhead; ++t) {
        const int before = game.scorePlayer;
        GameTick();
        if (!game.playerAlive) {
            worth = -1e9;
            break;
        }
        if (game.scorePlayer > before) worth += 1000.0 * (kLookAhead - t);
    }
    if (game.playerAlive) worth -= fDist(game.playerX - game.prizeX, game.playerZ - game.prizeZ);
    game = saved;
    return worth;
}

void Event(std::string* script, const char* what, int code) {
    *script += what;
    *script += " " + std::to_string(code) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const int ticks = argc == 2 ? std::atoi(argv[1]) : 0;
    if (ticks < 1) {
        std::fprintf(stderr, "usage: play_script TICKS\n");
        return 2;
    }
    game = GameState{};
    PlaceRobots();
    std::string script = "# live play: turns, walks, prizes, no capture\n";
    Keys held = {0, 0, 0};
    int turns = 0;
    for (int t = 0; t < ticks; ++t) {
        Keys best = kChoices[0];
        double bestWorth = Worth(best);
        for (const Keys& k : kChoices) {
            const double w = Worth(k);
            if (w > bestWorth) {
                best = k;
                bestWorth = w;
            }
        }
        // The Windows virtual keys: 37 left, 38 up, 39 right.
        if (best.left != held.left) Event(&script, best.left ? "down" : "up", 37);
        if (best.right != held.right) Event(&script, best.right ? "down" : "up", 39);
        if (best.up != held.up) Event(&script, best.up ? "down" : "up", 38);
        held = best;
        Hold(held);
        turns += held.left || held.right;
        GameTick();
        script += "tick\n";
        if (!game.playerAlive) {
            std::fprintf(stderr, "play_script: caught at tick %d\n", t + 1);
            return 1;
        }
    }
    if (game.scorePlayer < 1 || turns < 1) {
        std::fprintf(stderr, "play_script: %d prizes, %d turning ticks\n", game.scorePlayer, turns);
        return 1;
    }
    std::fputs(script.c_str(), stdout);
    std::fprintf(stderr, "play_script: %d ticks, %d prizes to %d, %d turning ticks\n", ticks, game.scorePlayer,
                 game.scoreRobots, turns);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
