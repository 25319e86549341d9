#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/assets/assets.h"

// Writes every asset of the game under OUTDIR as the repository lays them out:
// OUTDIR/data for the game's working directory, OUTDIR/res for the Windows icon.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quibo-assets OUTDIR\n");
        return 2;
    }
    const std::string data = std::string(argv[1]) + "/data/";
    const std::string res = std::string(argv[1]) + "/res/";
    std::error_code error;
    std::filesystem::create_directories(data, error);
    std::filesystem::create_directories(res, error);

    const IndexedImage icon = MakeIcon();
    struct Output {
        std::string path;
        int saved;
    } outputs[] = {
        {data + "floor.bmp", SaveBmp24(data + "floor.bmp", MakeFloorTexture())},
        {data + "wall.bmp", SaveBmp24(data + "wall.bmp", MakeWallTexture())},
        {data + "flare.bmp", SaveBmp24(data + "flare.bmp", MakeFlareTexture())},
        {data + "robotface.bmp", SaveBmp24(data + "robotface.bmp", MakeFaceTexture())},
        {data + "robot.wrl", SaveText(data + "robot.wrl", WrlText(MakeRobot()))},
        {data + "score.wrl", SaveText(data + "score.wrl", WrlText(MakePrize()))},
        {data + "quibo.png", SavePalettePng(data + "quibo.png", icon)},
        {res + "quibo.ico", SaveIco(res + "quibo.ico", icon)},
    };
    int status = 0;
    for (const Output& output : outputs) {
        if (!output.saved) {
            std::fprintf(stderr, "quibo-assets: cannot write %s\n", output.path.c_str());
            status = 1;
        }
    }
    return status;
}
