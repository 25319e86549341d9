#pragma once

// The asset generator's pieces: pictures and meshes, and the files they are written as.

#include <cstdint>
#include <string>
#include <vector>

// An RGB picture. Row 0 is the bottom row, as a BMP stores it and as a texture
// sees it: row r lies at texture coordinate t = r / height.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3, red first
};

Image MakeImage(int width, int height);
// Stores a colour given in [0, 1] per channel, clamped and rounded.
void SetPixel(Image& image, int x, int row, double r, double g, double b);

// A picture in 256 palette colours. Row 0 is the top row, as PNG stores it.
struct IndexedImage {
    int width = 0;
    int height = 0;
    uint8_t palette[256][3] = {};  // red, green, blue
    std::vector<uint8_t> indices;  // width * height
};

// The program icon, size x size: the robot's head on a dark background.
IndexedImage MakeIcon(int size);
// The sizes the desktops show: 16, 32, 48 and 256 pixels.
constexpr int kIconSizes[] = {16, 32, 48, 256};

// A fixed integer hash instead of rand(), so every machine makes the same pictures.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t seed);
// The hash as a value in [0, 1).
double HashUnit(uint32_t a, uint32_t b, uint32_t seed);

// Smooth value noise in [0, 1) on a lattice that wraps after `period` cells,
// so a texture built from it tiles without a seam. x and y are in cells.
double PeriodicNoise(double x, double y, int period, uint32_t seed);
// Several octaves of PeriodicNoise, each twice as fine and half as strong.
double PeriodicFbm(double x, double y, int period, int octaves, uint32_t seed);

// 256 x 256 stone flags, tiled 9 x 9 times on the floor and the ceiling.
Image MakeFloorTexture();
// 256 x 256 bricks, tiled 9 times along each wall and twice up it.
Image MakeWallTexture();
// 256 x 256 warm glow, black at its edges, drawn additively under the prize.
Image MakeFlareTexture();
// 64 x 64 face plate of the robot: two glowing eyes and a mouth grille.
Image MakeFaceTexture();

struct Vec3 {
    double x, y, z;
};

struct Vec2 {
    double s, t;
};

// One triangle corner: indices into the three pools of its mesh.
struct Corner {
    int vertex, normal, texCoord;
};

// One indexed face set with its own material, written as its own Separator.
struct FaceSet {
    Vec3 diffuse{1.0, 1.0, 1.0};
    std::string textureName;  // empty for an untextured part
    double transparency = -1.0;  // below 0: the file gives none
    std::vector<Corner> corners;  // three per triangle, counter-clockwise from outside
};

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> texCoords;
    std::vector<FaceSet> faceSets;
};

// Pool entries are shared: an equal value already in the pool is reused.
int AddVertex(Mesh& mesh, Vec3 point);
int AddNormal(Mesh& mesh, Vec3 normal);
int AddTexCoord(Mesh& mesh, Vec2 st);

// Returns the new set's index; the shapes below add to the set of that index.
int AddFaceSet(Mesh& mesh, Vec3 diffuse);
// A flat triangle or quad, corners counter-clockwise seen from its front;
// its normal is the unit normal of that front side.
void AddTriangle(Mesh& mesh, int set, Vec3 a, Vec3 b, Vec3 c);
void AddQuad(Mesh& mesh, int set, Vec3 a, Vec3 b, Vec3 c, Vec3 d,
             Vec2 ta = {0, 0}, Vec2 tb = {1, 0}, Vec2 tc = {1, 1}, Vec2 td = {0, 1});

// Box sides, named by their outward direction; a mask of these leaves sides out.
enum BoxSide { kLeft = 1, kRight = 2, kBottom = 4, kTop = 8, kBack = 16, kFront = 32 };
// An axis-aligned box between lo and hi with outward faces.
void AddBox(Mesh& mesh, int set, Vec3 lo, Vec3 hi, int omit = 0);

// The robot, 1.7 tall from y = -0.1 to 1.6, facing +z. The game scales its
// largest extent to 1.7 and sets its origin 0.1 above the floor, so the feet
// touch the floor and it rocks about a point near its ankles.
Mesh MakeRobot();
// The prize gem, 0.6 tall from y = -0.05 to 0.55 around the vertical axis it
// spins about; at the game's scale of 0.6 its tip floats just above the floor.
Mesh MakePrize();

// Little-endian fields for the binary headers of BMP and ICO files.
void PutU8(std::vector<uint8_t>& out, uint8_t value);
void PutU16(std::vector<uint8_t>& out, uint16_t value);
void PutU32(std::vector<uint8_t>& out, uint32_t value);

// Writes bytes to path, replacing the file; 1 on success, 0 on failure.
int SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes);
int SaveText(const std::string& path, const std::string& text);

// Writes an uncompressed 24-bit BMP with its pixels right behind the 54 header
// bytes. The width must be a multiple of 4, so the rows need no padding.
int SaveBmp24(const std::string& path, const Image& image);

// A Windows icon file of these 8-bit images, in order: the directory, then
// each image. Below 256 pixels an image is a BITMAPINFOHEADER with the doubled
// height, 256-entry palette, XOR bitmap and an all-opaque AND mask; at 256 it
// is the palette PNG, as Windows expects its largest icons.
int SaveIco(const std::string& path, const std::vector<IndexedImage>& images);

// An 8-bit palette PNG of the image, with no time stamp, so it regenerates identically.
int PalettePng(const IndexedImage& image, std::vector<uint8_t>* png);
int SavePalettePng(const std::string& path, const IndexedImage& image);

// The model file text: one Separator with the shared pools, then one Separator
// per face set with its Texture2, Material and IndexedFaceSet, one tuple or
// face a line, a comma behind every tuple but the last.
std::string WrlText(const Mesh& mesh);
