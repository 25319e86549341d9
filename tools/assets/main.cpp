#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/assets/assets.h"

// Writes every asset of the game under OUTDIR as the repository lays them out:
// OUTDIR/data for the game's working directory, OUTDIR/res for the Windows
// icon and the Linux desktop's icons of the other sizes (its 32 pixel one is
// the window's, in data).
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

    std::vector<IndexedImage> icons;
    for (int size : kIconSizes) icons.push_back(MakeIcon(size));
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
        {data + "quibo.png", SavePalettePng(data + "quibo.png", icons[1])},
        {res + "quibo.ico", SaveIco(res + "quibo.ico", icons)},
        {res + "quibo-16.png", SavePalettePng(res + "quibo-16.png", icons[0])},
        {res + "quibo-48.png", SavePalettePng(res + "quibo-48.png", icons[2])},
        {res + "quibo-256.png", SavePalettePng(res + "quibo-256.png", icons[3])},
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
