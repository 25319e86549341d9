#include <gtest/gtest.h>

#include "shell/sdl/sdl_picture.h"
#include "shell/sdl/sdl_window.h"

namespace {

TEST(ScalePicture, KeepsTheAspectBetweenBlackBars) {
    struct Case {
        int width, height, areaWidth, areaHeight;
        ScaledPlace place;
    };
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},       // the chosen size: pixel for pixel
        {640, 480, 960, 720, {0, 0, 960, 720}},       // larger, the same shape
        {640, 480, 1280, 1024, {0, 32, 1280, 960}},   // full screen on 5:4: bars above and below
        {640, 480, 1472, 720, {256, 0, 960, 720}},    // wider: bars at the sides
        {640, 480, 638, 455, {15, 0, 607, 455}},      // a framed 640 x 480 window: 607.17 rounds down
        {640, 480, 600, 700, {0, 125, 600, 450}},     // smaller
        {400, 300, 1001, 1000, {0, 124, 1001, 751}},  // 751.25 rounds down; the odd bar pixel goes below
        {640, 480, 1, 1000, {0, 499, 1, 1}},          // never less than a pixel
        {640, 480, 0, 0, {0, 0, 0, 0}},               // a window with no drawing area
    };
    for (const Case& c : cases) {
        const ScaledPlace place = ScalePicture(c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_EQ(place.x, c.place.x) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(place.y, c.place.y) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(place.width, c.place.width) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(place.height, c.place.height) << c.areaWidth << "x" << c.areaHeight;
    }
}

TEST(PlaceGameWindow, OpensAtTheLargestWholeMultipleOnALargeDesktop) {
    struct Case {
        int width, height;
        SDL_Rect desktop, workArea;
        WindowFrame frame;
        SDL_Rect place;
    };
    const WindowFrame none{0, 0, 0, 0};
    const WindowFrame openbox{1, 1, 20, 5};
    const Case cases[] = {
        // 3 x 1024 fits 3840 across, 3 x 768 is more than 2160 down: twice.
        {1024, 768, {0, 0, 3840, 2160}, {0, 0, 3840, 2160}, none, {896, 312, 2048, 1536}},
        {1024, 768, {0, 0, 3840, 2160}, {0, 0, 3840, 2160}, openbox, {896, 320, 2048, 1536}},
        // A panel takes the work area's top; the window is centred in what is left.
        {640, 480, {0, 0, 3840, 2160}, {0, 40, 3840, 2120}, openbox, {640, 148, 2560, 1920}},
        // Less than twice the size one way: the chosen size, frame included, centred.
        {640, 480, {0, 0, 1024, 768}, {0, 0, 1024, 768}, none, {192, 144, 640, 480}},
        {640, 480, {0, 0, 1024, 768}, {0, 0, 1024, 768}, openbox, {193, 164, 638, 455}},
        {1024, 768, {0, 0, 800, 600}, {0, 0, 800, 600}, none, {-112, -84, 1024, 768}},
        // Twice the size, but the frame and a panel leave no room for twice.
        {640, 480, {0, 0, 1280, 960}, {0, 0, 1280, 960}, openbox, {321, 260, 638, 455}},
        {640, 480, {0, 0, 1280, 1000}, {0, 50, 1280, 950}, none, {320, 260, 640, 480}},
        // A second screen's desktop starts where the first ends.
        {320, 240, {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, none, {1920, 32, 1280, 960}},
    };
    for (const Case& c : cases) {
        const SDL_Rect place = PlaceGameWindow(c.width, c.height, c.desktop, c.workArea, c.frame);
        const std::string name = std::to_string(c.width) + " on " + std::to_string(c.desktop.w);
        EXPECT_EQ(place.x, c.place.x) << name;
        EXPECT_EQ(place.y, c.place.y) << name;
        EXPECT_EQ(place.w, c.place.w) << name;
        EXPECT_EQ(place.h, c.place.h) << name;
    }
}

}  // namespace
