#pragma once

// The GL tests' side of the renderer's host seam: a drawing area of a chosen
// size and a count of presented frames.
extern int testAreaWidth;
extern int testAreaHeight;
extern int presentedFrames;
