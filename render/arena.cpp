#include "gl/gl.h"
#include "render/render.h"

namespace {

// The arena box: -9..9 in x and z, floor at y = -2, ceiling at y = 2.
const float arenaVertices[8][3] = {
    {-9.0f, -2.0f, -9.0f}, {9.0f, -2.0f, -9.0f}, {9.0f, 2.0f, -9.0f}, {-9.0f, 2.0f, -9.0f},
    {-9.0f, -2.0f, 9.0f},  {9.0f, -2.0f, 9.0f},  {9.0f, 2.0f, 9.0f},  {-9.0f, 2.0f, 9.0f},
};

// Corners run counter-clockwise seen from inside, so every face points inward.
const int arenaQuads[6][4] = {
    {0, 1, 2, 3},  // wall at z = -9
    {5, 4, 7, 6},  // wall at z = 9
    {1, 5, 6, 2},  // wall at x = 9
    {4, 0, 3, 7},  // wall at x = -9
    {3, 2, 6, 7},  // ceiling
    {1, 0, 4, 5},  // floor
};

const float arenaColours[6][3] = {
    {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.7f, 0.7f, 0.7f},
    {0.7f, 0.7f, 0.7f}, {0.6f, 0.6f, 0.6f}, {1.0f, 0.99f, 1.0f},
};

// Pairs 0-3 tile floor and ceiling 9 x 9 times; pairs 4-7 tile a wall 9 times
// along and twice up, t = 2 at the bottom edge.
const float arenaTexCoords[8][2] = {
    {0.0f, 9.0f}, {9.0f, 9.0f}, {9.0f, 0.0f}, {0.0f, 0.0f},
    {0.0f, 2.0f}, {9.0f, 2.0f}, {9.0f, 0.0f}, {0.0f, 0.0f},
};

void TexturedQuad(int row, int firstPair) {
    glColor3fv(arenaColours[row]);
    for (int j = 0; j < 4; ++j) {
        glTexCoord2fv(arenaTexCoords[firstPair + j]);
        glVertex3fv(arenaVertices[arenaQuads[row][j]]);
    }
}

// One face of the small box: the arena face shrunk to 3 x 0.8 x 1.2.
void SmallBoxQuad(int row) {
    for (int j = 0; j < 4; ++j) {
        const float* v = arenaVertices[arenaQuads[row][j]];
        glVertex3f(v[0] / 6.0f, v[1] / 5.0f, v[2] / 15.0f);
    }
}

}  // namespace

void BuildArena() {
    glNewList(kArenaList, GL_COMPILE);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_LIGHTING);
    glPushMatrix();

    glBindTexture(GL_TEXTURE_2D, wallTexture);
    glBegin(GL_QUADS);
    for (int row = 0; row < 4; ++row) TexturedQuad(row, 4);
    glEnd();

    glBindTexture(GL_TEXTURE_2D, floorTexture);
    glBegin(GL_QUADS);
    TexturedQuad(4, 0);
    TexturedQuad(5, 0);
    glEnd();

    // The translucent box hangs through the ceiling. Culling front faces shows
    // only the sides facing the camera, so far sides don't show through.
    glDisable(GL_TEXTURE_2D);
    glCullFace(GL_FRONT);
    glEnable(GL_BLEND);
    glColor4f(1.0f, 0.7f, 0.0f, 0.3f);
    glTranslatef(0.0f, 2.0f, 0.0f);
    glBegin(GL_QUADS);
    SmallBoxQuad(0);
    SmallBoxQuad(1);
    glColor4f(1.0f, 0.9f, 0.0f, 0.3f);
    SmallBoxQuad(2);
    SmallBoxQuad(3);
    glColor4f(0.0f, 0.0f, 1.0f, 0.2f);
    SmallBoxQuad(5);  // the bottom; the box has no lid
    glEnd();

    glPopMatrix();
    glEnable(GL_LIGHTING);
    glEndList();
}
