#include "shell/events.h"

#include <cstdio>

#include "game/game.h"
#include "gl/gl.h"
#include "render/render.h"
#include "shell/platform.h"
#include "texture/texture.h"

// Starts where InitGL leaves GL_LIGHT0's diffuse colour.
float diffuseLevel[4] = {0.4f, 0.4f, 0.4f, 1.0f};
int screenWidth = 0;
int screenHeight = 0;

namespace {

// Holds room for either text (both are under 50 characters).
constexpr int kTextSize = 255;

// The flag a virtual key holds, or null for a key the game doesn't use.
int* KeyFlag(int virtualKey) {
    switch (virtualKey) {
        case 37: return &game.keyLeft;
        case 38: return &game.keyUp;
        case 39: return &game.keyRight;
        case 40: return &game.keyDown;
        case 17: return &game.keyCtrl;
        case 90: return &game.keyZ;
        case 88: return &game.keyX;
        default: return nullptr;
    }
}

// Only red is tested; the three colour channels always move together. The
// light is set even when the level is already at its end.
void Brighter() {
    if (diffuseLevel[0] < 1.0f) {
        for (int i = 0; i < 3; ++i) diffuseLevel[i] += 0.1f;
    }
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuseLevel);
}

void Darker() {
    if (diffuseLevel[0] > 0.0f) {
        for (int i = 0; i < 3; ++i) diffuseLevel[i] -= 0.1f;
    }
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuseLevel);
}

}  // namespace

void StartGame() {
    texTable.texFilter = game.bilinear ? GL_LINEAR : GL_NEAREST;
    LoadScene();
    PlaceRobots();
}

void KeyDown(int virtualKey) {
    if (int* flag = KeyFlag(virtualKey)) *flag = 1;
}

void KeyUp(int virtualKey) {
    if (int* flag = KeyFlag(virtualKey)) *flag = 0;
}

void CharTyped(int code) {
    switch (code) {
        case '+':
        case '=':
            Brighter();
            break;
        case '-':
        case '_':
            Darker();
            break;
        case 27:
            CloseGame();
            break;
        case ' ':
            if (!game.playerAlive) NewGame();
            break;
        default:
            break;
    }
}

void TimerTick() {
    // The title shows the scores as they stood before this tick.
    char title[kTextSize];
    std::snprintf(title, sizeof title, "Quibo! You %d : Robots %d !", game.scorePlayer, game.scoreRobots);
    PlatformSetTitle(title);
    GameTick();
    DrawScene();
}

void NewGame() {
    if (game.fullScreen) {
        // No title bar in full screen, so the last scores get a box of their own.
        char results[kTextSize];
        std::snprintf(results, sizeof results, "You %d, Robots %d !", game.scorePlayer, game.scoreRobots);
        PlatformShowResults(results, "Game results");
    }
    ResetForNewGame();
}

void CloseGame() {
    // The desktop ends at its start-up size, windowed play included.
    PlatformSetDisplayMode(screenWidth, screenHeight, 16);
    PlatformShowCursor();
    PlatformStopTimer();
    PlatformQuit(0);
}
