#pragma once

#include <functional>
#include <vector>

#include "gl/gl.h"

// One vertex of GL_3D_COLOR_TEXTURE feedback, in window coordinates.
struct FeedbackVertex {
    float x, y, z;
    float colour[4];
    float texCoord[4];
};

using FeedbackPolygon = std::vector<FeedbackVertex>;

// Runs draw in feedback mode and returns the polygons it produced.
std::vector<FeedbackPolygon> CapturePolygons(const std::function<void()>& draw);

// A viewport of 2 x 2 pixels at (-1, -1) makes window x and y equal to the
// normalised device coordinates, so a projection of power-of-two scales keeps
// coordinates exact.
void SetFeedbackViewport();

// Loads into the projection a map of world units onto device coordinates:
// device (x, y, z) = (world[a], world[b], world[c]) / 16.
void SetAxisProjection(int a, int b, int c);

// A vertex in the coordinates that draw's modelview matrix works in.
struct WorldVertex {
    float position[3];
    float colour[4];
    float texCoord[4];
};

using WorldPolygon = std::vector<WorldVertex>;

// Feedback reports window x exactly (window y goes through the surface's
// flip), so draw runs three times, each time with another axis on window x.
// The axes turn cyclically, which keeps every polygon's winding. Draw must
// leave the projection alone. Empty, with a test failure, when the three
// passes do not give the same polygons.
std::vector<WorldPolygon> CaptureWorldPolygons(const std::function<void()>& draw);
