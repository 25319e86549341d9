#include "render/scene.h"
#include "texture/texture_table.h"

void LoadScene() {
    InitGL();
    TexInit(100);
    // TexLoad returns the slot it filled plus one.
    floorTexture = TexLoad("floor.bmp") - 1;
    wallTexture = TexLoad("wall.bmp") - 1;
    flareTexture = TexLoad("flare.bmp") - 1;
    BuildArena();
    LoadProps();
}
