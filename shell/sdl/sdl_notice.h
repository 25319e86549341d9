#pragma once

#include <string>
#include <vector>

// What the Linux program's picture says where the window's title cannot be
// seen or is not enough (sdl_notice.cpp): drawn by the shell over the scaled
// picture in the window's own pixels, from a bitmap font of its own, so the
// game's frame at the chosen size stays the replay tool's. In full screen the
// score line (the title's text) at the top; in every mode while paused how
// to go on, after a capture how to start a new game, and a recording that
// stopped, in a box at the bottom.

// What the notices are made from.
struct NoticeState {
    int fullScreen;              // the window covers the screen
    int paused;
    int caught;                  // the robots have caught the player
    std::string title;           // the score line, as the title has it
    std::string recordingError;  // why the recording stopped, "" while it goes on
};

// A rectangle of one colour, from the drawing area's top left, in pixels.
struct NoticeRect {
    int x, y, width, height;
    int white;  // 1 for the letters, 0 for the box behind them
};

// The lines of the notices: the top box's and the bottom box's.
struct NoticeLines {
    std::vector<std::string> top;
    std::vector<std::string> bottom;
};
NoticeLines NoticeLinesOf(const NoticeState& state);

// The rectangles that draw lines in an area of that size, in the order they
// are drawn: each box, then its letters. The letters are the font's pixels
// at the largest whole scale that 320 x 240 fits the area at (1 at least),
// a long line broken at its blanks to fit the area's width.
std::vector<NoticeRect> NoticeRectsOf(const NoticeLines& lines, int areaWidth, int areaHeight);

// A character's glyph: 8 rows of 5 pixels (bit 4 the leftmost), a character
// the font lacks drawn as '?'.
const unsigned char* NoticeGlyph(char c);

// The notices are shown unless the player turned them off (--no-notices).
void SetNoticesShown(int shown);
// The notices of the game as it stands now, with the game window's GL context
// current and the window's framebuffer bound; the game's GL state is left as it was.
void DrawNotices(int areaWidth, int areaHeight);
