#include "game/game.h"
#include "gl/gl.h"
#include "render/render.h"
#include "texture/texture.h"
#include "vrml/vrml.h"

// The scene's set-up: the fixed GL state, the texture slots of the three
// start-up images, the prop models, and LoadScene, which does it all in the
// game's order.

// Start-up fills these with the slots of floor.bmp, wall.bmp and flare.bmp.
int floorTexture = 0;
int wallTexture = 0;
int flareTexture = 0;

VRMLModel propModel;
PropLoad propLoads[2] = {{"robot.wrl", 0, VRMLCut::NotCut, {}, 0, 0}, {"score.wrl", 0, VRMLCut::NotCut, {}, 0, 0}};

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
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glShadeModel(GL_SMOOTH);

    glLightfv(GL_LIGHT0, GL_DIFFUSE, game.lightDiffuse);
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

void SetLightLevel() {
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuseLevel);
}

namespace {

// Loads a model, scales its largest extent to size about its own origin and
// compiles it into list. A model without extent (one vertex) stays as it is.
int CompileProp(PropLoad* load, float size, GLuint list, VRMLFailure* failure) {
    load->firstSlot = texTable.nextTexSlot;
    load->cut = VRMLCut::NotCut;
    load->unread = VRMLUnread{};
    if (!VRMLLoad(&propModel, load->path, failure)) return 0;
    load->objectCount = propModel.objectCount;
    load->cut = failure->cut;
    load->unread = failure->unread;
    load->endSlot = texTable.nextTexSlot;
    const float largest = fMax(fMax(propModel.sizeX, propModel.sizeY), propModel.sizeZ);
    if (largest != 0.0f) {
        VRMLScale(&propModel, static_cast<float>(static_cast<double>(size) / largest));
    }
    VRMLCompile(&propModel, list);
    VRMLFree(&propModel);
    return 1;
}

}  // namespace

int LoadProps(VRMLFailure* failure) {
    return CompileProp(&propLoads[0], 1.7f, kRobotList, failure) &&
           CompileProp(&propLoads[1], 0.6f, kPrizeList, failure);
}

int LoadScene(VRMLFailure* failure) {
    InitGL();
    TexInit(100);
    // TexLoad returns the slot it filled plus one.
    floorTexture = TexLoad("floor.bmp") - 1;
    wallTexture = TexLoad("wall.bmp") - 1;
    flareTexture = TexLoad("flare.bmp") - 1;
    BuildArena();
    return LoadProps(failure);
}
