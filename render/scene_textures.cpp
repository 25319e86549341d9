#include "render/scene.h"

// Start-up fills these with the slots of floor.bmp, wall.bmp and flare.bmp.
int floorTexture = 0;
int wallTexture = 0;
int flareTexture = 0;
