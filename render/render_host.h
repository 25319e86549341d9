#pragma once

// What the renderer needs from whoever owns the drawing surface. Each shell,
// the replay tool and the GL tests define these.

// Width and height in pixels of the drawing area (the window's client area).
void HostDrawingAreaSize(int* width, int* height);
// Shows the frame just drawn (swaps buffers on a window).
void HostPresentFrame();
