#include "game/game.h"
#include "gl/gl.h"
#include "render/render.h"

#include <cmath>

namespace {

void DrawFlare() {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glColor3f(0.9f, 0.6f, 0.0f);
    glBindTexture(GL_TEXTURE_2D, flareTexture);
    const float s = game.flareSize;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(game.prizeX + s, -2.0f, game.prizeZ + s);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(game.prizeX + s, -2.0f, game.prizeZ - s);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(game.prizeX - s, -2.0f, game.prizeZ - s);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(game.prizeX - s, -2.0f, game.prizeZ + s);
    glEnd();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

void DrawRobot(const Robot& robot) {
    glPushMatrix();
    glTranslatef(robot.x, -1.9f, robot.z);
    glRotatef(robot.heading, 0.0f, 1.0f, 0.0f);
    glRotatef(game.robotTilt, 1.0f, 0.0f, 0.0f);
    glCallList(kRobotList);
    glPopMatrix();
}

void DrawPrize() {
    glPushMatrix();
    glTranslatef(game.prizeX, -1.94f, game.prizeZ);
    glRotatef(game.prizeSpin, 0.0f, 1.0f, 0.0f);
    glCallList(kPrizeList);
    glPopMatrix();
}

// The capture flicker: a red quad just in front of the eye, wider than the view.
void DrawFlicker() {
    const float alpha = static_cast<float>(static_cast<float>(GameRand() % 30) / 100.0);
    glColor4f(1.0f, 0.0f, 0.0f, alpha);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glBegin(GL_QUADS);
    glVertex3f(-5.0f, -5.0f, -0.2f);
    glVertex3f(-5.0f, 5.0f, -0.2f);
    glVertex3f(5.0f, 5.0f, -0.2f);
    glVertex3f(5.0f, -5.0f, -0.2f);
    glEnd();
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

}  // namespace

void DrawScene() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // Set under the identity matrix, so the light moves and turns with the eye.
    glLightfv(GL_LIGHT0, GL_POSITION, game.lightPosition);

    // The eye is 0.6 above the floor while playing, 0.6 below the ceiling once caught.
    // The turn is given within one turn, exactly: GL forms its radians in
    // single precision, off by up to a degree after a few minutes of turning.
    glRotatef(std::fmod(game.viewAngle, 360.0f), 0.0f, 1.0f, 0.0f);
    glTranslatef(-game.playerX, game.playerAlive ? 1.4f : -1.4f, -game.playerZ);

    glCallList(kArenaList);
    DrawFlare();
    DrawRobot(game.robots[0]);
    DrawRobot(game.robots[1]);
    DrawPrize();
    if (!game.playerAlive) DrawFlicker();

    glFlush();
    HostPresentFrame();
}

void SkipScene() {
    if (!game.playerAlive) GameRand();
}
