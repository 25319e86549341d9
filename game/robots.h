#pragma once

// One robot's step: capture, pickup, role, turn, approach, clamp.
void UpdateRobot(int i);
// Heading in [0, 360] that turns the model's +z axis toward (dx, dz).
float TargetHeading(float dx, float dz);
