#include "tools/assets/models.h"

// Mirrored pairs (arms, legs, feet) are written for the +x side and reflected.
static void AddMirroredBoxes(Mesh& mesh, int set, Vec3 lo, Vec3 hi) {
    AddBox(mesh, set, lo, hi);
    AddBox(mesh, set, {-hi.x, lo.y, lo.z}, {-lo.x, hi.y, hi.z});
}

Mesh MakeRobot() {
    Mesh mesh;
    // The game lights at about twice these colours, so they stay well below 1.
    const Vec3 steel{0.3, 0.33, 0.38}, darkSteel{0.18, 0.19, 0.23};

    int body = AddFaceSet(mesh, steel);
    AddBox(mesh, body, {-0.28, 0.42, -0.18}, {0.28, 1.08, 0.18});

    int head = AddFaceSet(mesh, {0.34, 0.37, 0.42});
    AddBox(mesh, head, {-0.22, 1.16, -0.17}, {0.22, 1.48, 0.17}, kFront);

    // The front of the head is the textured face plate: eyes and mouth.
    int face = AddFaceSet(mesh, {0.45, 0.45, 0.45});
    mesh.faceSets[face].textureName = "robotface.bmp";
    AddQuad(mesh, face, {-0.22, 1.16, 0.17}, {0.22, 1.16, 0.17}, {0.22, 1.48, 0.17}, {-0.22, 1.48, 0.17});

    int limbs = AddFaceSet(mesh, darkSteel);
    AddBox(mesh, limbs, {-0.07, 1.08, -0.07}, {0.07, 1.16, 0.07});
    AddMirroredBoxes(mesh, limbs, {0.28, 0.52, -0.07}, {0.38, 1.04, 0.07});
    AddMirroredBoxes(mesh, limbs, {0.06, 0.04, -0.08}, {0.2, 0.42, 0.08});
    AddMirroredBoxes(mesh, limbs, {0.22, 1.27, -0.05}, {0.26, 1.37, 0.05});
    AddBox(mesh, limbs, {-0.015, 1.48, -0.015}, {0.015, 1.54, 0.015});

    int hands = AddFaceSet(mesh, {0.45, 0.33, 0.1});
    AddMirroredBoxes(mesh, hands, {0.27, 0.4, -0.09}, {0.39, 0.52, 0.09});
    AddBox(mesh, hands, {-0.14, 0.7, 0.18}, {0.14, 0.94, 0.21}, kBack);

    int feet = AddFaceSet(mesh, {0.1, 0.1, 0.12});
    AddMirroredBoxes(mesh, feet, {0.04, -0.1, -0.1}, {0.22, 0.04, 0.16});

    int lamp = AddFaceSet(mesh, {0.5, 0.06, 0.04});
    AddBox(mesh, lamp, {-0.04, 1.54, -0.04}, {0.04, 1.6, 0.04});

    // Drawn last, so the blended visor lies over the eyes already drawn.
    int visor = AddFaceSet(mesh, {0.12, 0.35, 0.45});
    mesh.faceSets[visor].transparency = 0.7;
    AddBox(mesh, visor, {-0.2, 1.3, 0.17}, {0.2, 1.42, 0.22}, kBack);
    return mesh;
}
