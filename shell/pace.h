#pragma once

#include <cstdint>

#include "shell/events.h"

// The game's pace where no window timer gives it (the web page): the ticks
// due are the time elapsed over the tick's period, counted while the game
// runs, so the game plays at the other programs' speed whatever rate the
// display shows frames at.

// A tick is due every kTimerFloorMs, the period the other programs' timers give.
constexpr double kTickMs = kTimerFloorMs;
// After a stall (a busy machine, a frame the browser held back) at most this
// many ticks are caught up at once; the rest of the stall is let go, so the
// game never races to make up for it.
constexpr int kMaxCatchUpTicks = 20;

// The clock of the ticks. Stopped: before the game's first frame, while
// paused and while the page is hidden; the first frame after that starts it
// again, so the time it stood still gives no ticks.
struct TickClock {
    int running = 0;
    double startMs = 0.0;     // when tick 0 of this run fell due
    std::int64_t ticks = 0;   // ticks counted since startMs
};

// The ticks due at nowMs (a frame's time) and the clock that has counted them.
struct TicksDueStep {
    int ticks;
    TickClock clock;
};
TicksDueStep TicksDue(const TickClock& clock, double nowMs);

// After the ticks of the clock's first frame (the game's first picture is much
// the slowest to draw: the textures and the GL state are set up for it) have
// run from dueMs and been shown at shownMs: the clock moved on by the whole
// ticks that drawing took, so the time before the first picture is seen is
// start-up, not play, and gives no ticks (the game neither drops them nor
// races through them unseen). Any later frame leaves the clock as it is.
TickClock FirstFrameShown(const TickClock& clock, int ranTicks, double dueMs, double shownMs);
