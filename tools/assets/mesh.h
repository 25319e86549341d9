#pragma once

#include <string>
#include <vector>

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
