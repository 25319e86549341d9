/*
 * Turns elapsed time into whole ticks without keeping state: the caller stores the returned clock
 * and passes it to the next call.
 */
#include "shell/pace.h"

#include <cmath>

TicksDueStep TicksDue(const TickClock& clock, double nowMs) {
    if (!clock.running) return TicksDueStep{0, TickClock{1, nowMs, 0}};
    TickClock next = clock;
    const double due = std::floor((nowMs - clock.startMs) / kTickMs) - static_cast<double>(clock.ticks);
    // A clock that went back gives nothing until it has caught up again.
    if (!(due > 0.0)) return TicksDueStep{0, next};
    int ticks = kMaxCatchUpTicks;
    if (due > kMaxCatchUpTicks) {
        // With 50 due, 20 run and startMs moves 30 periods later, so the other 30 never fall due
        // again.
        next.startMs += (due - kMaxCatchUpTicks) * kTickMs;
    } else {
        ticks = static_cast<int>(due);
    }
    next.ticks += ticks;
    return TicksDueStep{ticks, next};
}

TickClock FirstFrameShown(const TickClock& clock, int ranTicks, double dueMs, double shownMs) {
    TickClock next = clock;
    // ticks equals ranTicks only while no earlier frame of this run has counted any.
    if (!clock.running || ranTicks <= 0 || clock.ticks != ranTicks || !(shownMs > dueMs)) return next;
    next.startMs += std::floor((shownMs - dueMs) / kTickMs) * kTickMs;
    return next;
}
