// Prints a replay script of live play for the frame benchmark: the player
// turns toward the prize, walks to it and takes it, again and again, and keeps
// away from the robots. Each tick's keys are the ones whose next ticks, held
// on, bring the player nearest the prize without a capture, tried on copies of
// the game itself. Fails unless the whole run is played without a capture and
// with prizes taken. With WATCH and AFTER, a capture and a new game follow:
// the player stands until the robots catch him, watches WATCH ticks from the
// ceiling, presses Space and plays AFTER ticks more the same way.
//   play_script TICKS [WATCH AFTER]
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

// Ticks of live play from the held keys on; 0 after saying where the player was caught.
int Play(std::string* script, Keys* held, int ticks, int* turns) {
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
        if (best.left != held->left) Event(script, best.left ? "down" : "up", 37);
        if (best.right != held->right) Event(script, best.right ? "down" : "up", 39);
        if (best.up != held->up) Event(script, best.up ? "down" : "up", 38);
        *held = best;
        Hold(*held);
        *turns += held->left || held->right;
        GameTick();
        *script += "tick\n";
        if (!game.playerAlive) {
            std::fprintf(stderr, "play_script: caught at tick %d of a run of %d\n", t + 1, ticks);
            return 0;
        }
    }
    return 1;
}

// Stands until caught, then watches: every frame of the capture's flicker
// draws one number of the game's sequence, as the frame drawing does. The
// ticks it took, 0 when no capture came.
int StandAndWatch(std::string* script, Keys* held, int watch) {
    for (int key : {37, 39, 38}) Event(script, "up", key);
    *held = {0, 0, 0};
    Hold(*held);
    int ticks = 0;
    for (; game.playerAlive; ++ticks) {
        if (ticks == 10000) return 0;
        GameTick();
    }
    for (int t = 0; t < watch; ++t) {
        GameRand();
        GameTick();
    }
    GameRand();
    *script += "tick " + std::to_string(ticks + watch) + "\n";
    *script += "char 32\n";
    ResetForNewGame();
    return ticks + watch;
}

}  // namespace

int main(int argc, char** argv) {
    const int ticks = argc == 2 || argc == 4 ? std::atoi(argv[1]) : 0;
    const int watch = argc == 4 ? std::atoi(argv[2]) : 0;
    const int after = argc == 4 ? std::atoi(argv[3]) : 0;
    if (ticks < 1 || watch < 0 || after < 0 || (argc == 4 && after < 1)) {
        std::fprintf(stderr, "usage: play_script TICKS [WATCH AFTER]\n");
        return 2;
    }
    game = GameState{};
    PlaceRobots();
    std::string script = argc == 4 ? "# live play, a capture, a new game, live play\n"
                                   : "# live play: turns, walks, prizes, no capture\n";
    Keys held = {0, 0, 0};
    int turns = 0;
    if (!Play(&script, &held, ticks, &turns)) return 1;
    const int prizes = game.scorePlayer;
    int total = ticks;
    if (argc == 4) {
        const int stood = StandAndWatch(&script, &held, watch);
        if (stood == 0) {
            std::fprintf(stderr, "play_script: the robots never caught the player\n");
            return 1;
        }
        if (!Play(&script, &held, after, &turns)) return 1;
        total += stood + after;
    }
    if (prizes < 1 || turns < 1) {
        std::fprintf(stderr, "play_script: %d prizes, %d turning ticks\n", prizes, turns);
        return 1;
    }
    std::fputs(script.c_str(), stdout);
    std::fprintf(stderr, "play_script: %d ticks, %d prizes to %d, %d turning ticks\n", total, game.scorePlayer,
                 game.scoreRobots, turns);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
