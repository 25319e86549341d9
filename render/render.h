#pragma once

#include "vrml/vrml.h"

// Scene rendering: the fixed GL state, the arena, the prop models and the frame.

// Texture slots of the three start-up images, set by start-up before BuildArena.
extern int floorTexture;
extern int wallTexture;
extern int flareTexture;

// The scene's display lists, compiled once at start-up.
constexpr GLuint kArenaList = 1;
constexpr GLuint kRobotList = 2;
constexpr GLuint kPrizeList = 3;

// Viewport, projection, light and the switches that stay on for the run.
void InitGL();
// The light's diffuse colour from diffuseLevel, which the player's brighter
// and darker move.
void SetLightLevel();
// kArenaList: the arena box and the translucent box in the ceiling.
void BuildArena();
// Scratch model for loading the props; empty again once LoadProps returns.
extern VRMLModel propModel;

// kRobotList (robot.wrl) and kPrizeList (score.wrl), scaled to their sizes.
// 1, or 0 with the model file that could not be read in failure.
int LoadProps(VRMLFailure* failure);

// What each prop model gave LoadProps, for a program that tells the player
// what the picture goes without: its objects, and the texture slots
// [firstSlot, endSlot) that its file's textures were loaded into.
struct PropLoad {
    const char* path;
    uint32_t objectCount;
    VRMLCut cut;  // where its file was cut short, if it was
    VRMLUnread unread;  // what of its file the reader could not use
    int firstSlot;
    int endSlot;
};

// The robot's, then the prize's.
extern PropLoad propLoads[2];
// Draws and presents one frame from the game state.
void DrawScene();
// For a frame no one would see (a shell that runs several ticks for one frame
// it shows): what drawing it changes besides the picture, the capture
// flicker's number from the game's random sequence.
void SkipScene();
// Start-up from a current GL context on: the fixed state, the texture table
// with the three images, the arena and the prop models, in the game's order.
// 1, or 0 as LoadProps fails.
int LoadScene(VRMLFailure* failure);

// What the renderer needs from whoever owns the drawing surface. Each shell,
// the replay tool and the GL tests define these.

// Width and height in pixels of the drawing area (the window's client area).
void HostDrawingAreaSize(int* width, int* height);
// Shows the frame just drawn (swaps buffers on a window).
void HostPresentFrame();
