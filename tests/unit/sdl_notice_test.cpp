// The picture's notices as text and rectangles: which lines each state has,
// and a layout that keeps every box and letter inside the area, at the
// font's whole scale, long lines broken at their blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/sdl/sdl_notice.h"

namespace {

// The title is the same in every state, so a test can name the expected score line; an empty error
// gives no recording line.
NoticeState State(int fullScreen, int paused, int caught, const std::string& error = "") {
    NoticeState state;
    state.fullScreen = fullScreen;
    state.paused = paused;
    state.caught = caught;
    state.title = "Quibo! You 2 : Robots 5 !";
    state.recordingError = error;
    return state;
}

TEST(NoticeLines, WhatEachStateSays) {
    EXPECT_TRUE(NoticeLinesOf(State(0, 0, 0)).top.empty());
    EXPECT_TRUE(NoticeLinesOf(State(0, 0, 0)).bottom.empty());
    // The score line only where the title cannot be seen.
    EXPECT_EQ(NoticeLinesOf(State(1, 0, 0)).top, std::vector<std::string>{"Quibo! You 2 : Robots 5 !"});
    // With all causes set at once the order of the lines is fixed too: the pause, the caught
    // player, then the recording's error after its fixed words.
    const NoticeLines both = NoticeLinesOf(State(0, 1, 1, "the disk is full"));
    EXPECT_TRUE(both.top.empty());
    EXPECT_EQ(both.bottom, (std::vector<std::string>{"Paused: P (or the pad's Start) goes on",
                                                     "Caught! Space (or the pad's A) starts a new game",
                                                     "Recording stopped: the disk is full"}));
}

TEST(NoticeRects, InsideTheAreaAtTheFontsScale) {
    // Every notice at once, with a word of 300 letters in the error: it has no blank to break at,
    // so the layout must cut it some other way to stay inside.
    const NoticeLines lines = NoticeLinesOf(State(1, 1, 1, std::string(300, 'x') + " and a long reason told in words"));
    for (const int* area : {(const int[]){320, 240}, (const int[]){640, 480}, (const int[]){1024, 768},
                            (const int[]){3840, 2160}, (const int[]){100, 40}}) {
        const std::vector<NoticeRect> rects = NoticeRectsOf(lines, area[0], area[1]);
        ASSERT_FALSE(rects.empty());
        // The largest whole number of 320 x 240 pictures that fits both ways: 3840 x 2160 gives
        // the lesser of 12 and 9, so 9. For 100 x 40 the division would give 0, so the scale stays
        // at 1.
        const int scale = area[0] >= 320 && area[1] >= 240 ? std::min(area[0] / 320, area[1] / 240) : 1;
        int boxes = 0;
        for (const NoticeRect& rect : rects) {
            if (!rect.white) {
                ++boxes;
                continue;
            }
            // A letter's pixel is a whole number of the scale's squares.
            EXPECT_EQ(rect.height, scale);
            EXPECT_EQ(rect.width % scale, 0);
            // The 100 x 40 area is left out of the bounds; there only the scale and the number of
            // boxes are checked.
            if (area[0] >= 320) {
                EXPECT_GE(rect.x, 0) << area[0];
                EXPECT_LE(rect.x + rect.width, area[0]) << area[0];
                EXPECT_GE(rect.y, 0);
                EXPECT_LE(rect.y + rect.height, area[1]);
            }
        }
        // One box for the top lines and one for the bottom lines, however many lines each block
        // has after breaking.
        EXPECT_EQ(boxes, 2) << area[0];
        EXPECT_FALSE(rects.front().white);
    }
    EXPECT_TRUE(NoticeRectsOf(lines, 0, 480).empty());
}

TEST(NoticeFont, EveryGlyphOfTheTextsIsDrawnAndTheRestIsAQuestionMark) {
    for (const char* text : {"Paused: P (or the pad's Start) goes on", "Caught! Space (or the pad's A) starts a new game",
                             "Quibo! You 0 : Robots 1 !"}) {
        for (const char* c = text; *c; ++c) {
            if (*c == ' ') continue;
            const unsigned char* rows = NoticeGlyph(*c);
            int lit = 0;
            for (int row = 0; row < 8; ++row) lit += rows[row] != 0;
            EXPECT_GT(lit, 0) << *c;
            // This compares addresses, not pixels: a character without a glyph of its own gets the
            // very rows of the question mark.
            EXPECT_NE(rows, NoticeGlyph('?')) << *c;
        }
    }
    EXPECT_EQ(NoticeGlyph('\x01'), NoticeGlyph('?'));
    EXPECT_EQ(NoticeGlyph('~'), NoticeGlyph('?'));
}

}  // namespace
