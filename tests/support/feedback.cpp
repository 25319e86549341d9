/*
 * Turns what a draw callback renders into vertex lists by way of OpenGL's feedback mode.
 * CapturePolygons makes one pass and decodes the token stream; CaptureWorldPolygons makes three
 * passes under different projections and joins their window x values into positions. A GL context
 * must be current, and the joined capture leaves its viewport and last projection in place.
 */
#include "tests/support/feedback.h"

#include <gtest/gtest.h>

std::vector<FeedbackPolygon> CapturePolygons(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 16);
    // GL requires the buffer to be set before feedback mode is entered.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of values stored, or a negative number if the
    // buffer overflowed; the loop then never runs and the list comes back empty.
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPolygon> polygons;
    // x y z, r g b a, s t r q per vertex
    const int vertexSize = 11;
    auto readVertex = [&](GLint at) {
        FeedbackVertex v;
        v.x = buffer[at];
        v.y = buffer[at + 1];
        v.z = buffer[at + 2];
        for (int i = 0; i < 4; ++i) v.colour[i] = buffer[at + 3 + i];
        for (int i = 0; i < 4; ++i) v.texCoord[i] = buffer[at + 7 + i];
        return v;
    };
    for (GLint at = 0; at < used;) {
        const GLenum token = static_cast<GLenum>(buffer[at++]);
        if (token == GL_POLYGON_TOKEN) {
            // The vertex count follows the token, so a triangle takes 2 + 3 * 11 = 35 values.
            const int count = static_cast<int>(buffer[at++]);
            FeedbackPolygon polygon;
            for (int i = 0; i < count; ++i, at += vertexSize) polygon.push_back(readVertex(at));
            polygons.push_back(polygon);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            at += 2 * vertexSize;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            at += 1;
        } else {
            at += vertexSize;  // points, bitmaps and pixel rectangles
        }
    }
    return polygons;
}

void SetFeedbackViewport() { glViewport(-1, -1, 2, 2); }

void SetAxisProjection(int a, int b, int c) {
    GLfloat m[16] = {};
    // Column-major: row r of the device coordinate picks world axis.
    m[a * 4 + 0] = 1.0f / 16.0f;
    // With (a, b, c) = (1, 2, 0) the entries set are m[4], m[9] and m[2], so a y of 8 gives device
    // x 0.5. Geometry beyond 16 units on an axis is clipped.
    m[b * 4 + 1] = 1.0f / 16.0f;
    m[c * 4 + 2] = 1.0f / 16.0f;
    m[15] = 1.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
}

std::vector<WorldPolygon> CaptureWorldPolygons(const std::function<void()>& draw) {
    SetFeedbackViewport();
    std::vector<FeedbackPolygon> passes[3];
    for (int axis = 0; axis < 3; ++axis) {
        SetAxisProjection(axis, (axis + 1) % 3, (axis + 2) % 3);
        passes[axis] = CapturePolygons(draw);
    }
    std::vector<WorldPolygon> polygons;
    for (int axis = 1; axis < 3; ++axis) {
        bool same = passes[axis].size() == passes[0].size();
        for (size_t p = 0; same && p < passes[0].size(); ++p) {
            // The join below indexes the three passes alike, so their vertex counts must match
            // too.
            same = passes[axis][p].size() == passes[0][p].size();
        }
        if (!same) {
            ADD_FAILURE() << "feedback passes disagree";
            return polygons;
        }
    }
    for (size_t p = 0; p < passes[0].size(); ++p) {
        WorldPolygon polygon;
        for (size_t v = 0; v < passes[0][p].size(); ++v) {
            const FeedbackVertex& first = passes[0][p][v];
            WorldVertex vertex;
            // Undoes the projection's scale: window x 0.5 becomes 8.
            for (int axis = 0; axis < 3; ++axis) vertex.position[axis] = passes[axis][p][v].x * 16.0f;
            for (int i = 0; i < 4; ++i) {
                vertex.colour[i] = first.colour[i];
                vertex.texCoord[i] = first.texCoord[i];
            }
            polygon.push_back(vertex);
        }
        polygons.push_back(polygon);
    }
    return polygons;
}
