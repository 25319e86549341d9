/*
 * Sets the projection from the drawing area's size, then the blending, light and material state
 * that drawing starts from. It needs a current GL context.
 */
#include "game/game_state.h"
#include "render/gl.h"
#include "render/render_host.h"
#include "render/scene.h"

void InitGL() {
    int width = 0;
    int height = 0;
    HostDrawingAreaSize(&width, &height);
    glViewport(0, 0, width, height);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A minimised window reports height 0; dividing by 1 instead keeps the
    // projection finite.
    const int divisor = height > 0 ? height : 1;
    const double aspect = static_cast<double>(static_cast<float>(width)) /
                          static_cast<double>(static_cast<float>(divisor));
    gluPerspective(60.0, aspect, 0.01, 30.0);
    // Left in modelview mode, so later matrix calls don't alter the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glShadeModel(GL_SMOOTH);

    glLightfv(GL_LIGHT0, GL_DIFFUSE, game.lightDiffuse);
    // With the other two factors 0, a positional light is scaled by 1 / 0.2 = 5 at any distance.
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.2f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);

    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glEnable(GL_CULL_FACE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}
