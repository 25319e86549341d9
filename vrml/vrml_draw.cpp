/*
 * Draws a model in OpenGL immediate mode, one glBegin/glEnd batch per object, with its blend,
 * colour and texture state set before the batch. VRMLCompile records the same calls into a display
 * list, so both need a current GL context.
 */
#include "vrml/vrml.h"

namespace {

// The file's indices are not checked when read; a triangle with a corner
// outside one of its pools is left out rather than read past the array.
bool InPools(const VRMLModel* model, const VRMLObject& object, uint32_t j) {
    // Triangle j owns entries 3j to 3j+2 of each index array: j = 2 checks 6, 7 and 8.
    for (uint32_t c = 3 * j; c < 3 * j + 3; ++c) {
        // An index equal to the count is already outside: with 4 vertices the last good one is 3.
        if (object.vertexIndex[c] < 0 || static_cast<uint32_t>(object.vertexIndex[c]) >= model->vertexCount) return false;
        if (object.normalIndex[c] < 0 || static_cast<uint32_t>(object.normalIndex[c]) >= model->normalCount) return false;
        if (object.texCoordIndex[c] < 0 || static_cast<uint32_t>(object.texCoordIndex[c]) >= model->texCoordCount) return false;
    }
    return true;
}

}  // namespace

void VRMLDraw(const VRMLModel* model) {
    glCullFace(model->cullFace);
    for (uint32_t i = 0; i < model->objectCount; ++i) {
        const VRMLObject& object = model->objects[i];
        // Alpha is one minus transparency, so 0.25 draws at alpha 0.75. The 1.0 that VRMLCount
        // presets takes the opaque branch.
        if (object.transparency < 1.0f) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(object.diffuse[0], object.diffuse[1], object.diffuse[2], 1.0f - object.transparency);
        } else {
            glDisable(GL_BLEND);
            glColor3fv(object.diffuse);
        }
        // GL keeps its state between objects, so the untextured case must switch texturing off.
        if (object.texture != 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(object.texture));
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glBegin(GL_TRIANGLES);
        for (uint32_t j = 0; j < object.triangleCount; ++j) {
            if (!InPools(model, object, j)) continue;
            for (uint32_t c = 3 * j; c < 3 * j + 3; ++c) {
                // glVertex emits the corner with the current texture coordinate and normal, so it
                // comes last.
                glTexCoord2fv(model->texCoords[object.texCoordIndex[c]]);
                glNormal3fv(model->normals[object.normalIndex[c]]);
                glVertex3fv(model->vertices[object.vertexIndex[c]]);
            }
        }
        glEnd();
    }
}

// GL_COMPILE records without drawing. The vertex data is copied into the list, so later changes to
// the model need a new compile.
void VRMLCompile(const VRMLModel* model, GLuint list) {
    glNewList(list, GL_COMPILE);
    VRMLDraw(model);
    glEndList();
}
