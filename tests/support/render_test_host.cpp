/*
 * Answers the drawing area query from two settable globals and counts presented frames.
 */
#include "tests/support/render_test_host.h"

#include "render/render.h"

int testAreaWidth = 64;
int testAreaHeight = 64;
int presentedFrames = 0;

void HostDrawingAreaSize(int* width, int* height) {
    *width = testAreaWidth;
    *height = testAreaHeight;
}

void HostPresentFrame() { ++presentedFrames; }
