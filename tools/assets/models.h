#pragma once

#include "tools/assets/mesh.h"

// The robot, 1.7 tall from y = -0.1 to 1.6, facing +z. The game scales its
// largest extent to 1.7 and sets its origin 0.1 above the floor, so the feet
// touch the floor and it rocks about a point near its ankles.
Mesh MakeRobot();
// The prize gem, 0.6 tall from y = -0.05 to 0.55 around the vertical axis it
// spins about; at the game's scale of 0.6 its tip floats just above the floor.
Mesh MakePrize();
