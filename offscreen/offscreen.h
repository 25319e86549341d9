#pragma once

// A real offscreen OpenGL context on Mesa's software renderer (EGL pbuffer,
// compatibility profile, RGBA with a depth buffer).
struct OffscreenContext;

// Creates a context of the given size and makes it current; null on failure.
OffscreenContext* CreateOffscreenContext(int width, int height);
void DestroyOffscreenContext(OffscreenContext* context);
// Size of the current offscreen surface.
int OffscreenWidth();
int OffscreenHeight();
