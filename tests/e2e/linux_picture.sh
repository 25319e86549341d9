#!/usr/bin/env bash
# The Linux program draws the replay tool's picture, pixel for pixel: the
# window's frame of a known timer event of a demo, held there by a stop
# preloaded into the program, against the replay tool's frame of the same
# event. The demo turns left for 4 ticks, which brings the far robot into
# view: its edges against the wall and floor are where a depth buffer other
# than the Windows program's 16 bits draws otherwise.
# Played as a timed demo: every tick its own frame, whatever the clock does.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data E2E_REPLAY E2E_FRAME_STOP
demo=$e2e_work/turn.txt
e2e_record "$demo" $'down 37\ntick 4\nup 37\ntick 30'

# stopped PID: the process has stopped itself.
stopped() { grep -q '^State:.*(stopped)' "/proc/$1/status" 2>/dev/null; }

for tick in 6 24; do
  timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$e2e_work/data" --save "$tick:$e2e_work/replay$tick.png" "$demo" >/dev/null ||
    e2e_fail "the replay tool cannot play the demo"
  QUIBO_STOP_AT_FRAME=$tick LD_PRELOAD=$E2E_FRAME_STOP e2e_start_game "$E2E_LINUX" --timedemo "$demo"
  game=$(e2e_wait_window '^Quibo') || e2e_fail "no game window"
  limit=$(pgrep -P "$e2e_game_pid") && pid=$(pgrep -P "$limit") || e2e_fail "no program running"
  e2e_wait stopped "$pid" || { cat "$e2e_work/game.log" >&2; e2e_fail "the program did not stop at tick $tick"; }
  e2e_shot "$game" "$e2e_work/live$tick.png"
  kill -CONT "$pid"
  rc=$(e2e_wait_exit) || e2e_fail "the demo did not end"
  [ "$rc" = 0 ] || { cat "$e2e_work/game.log" >&2; e2e_fail "exit code $rc after the demo"; }
  differ=$(e2e_differ "$e2e_work/live$tick.png" "$e2e_work/replay$tick.png")
  echo "tick $tick: $differ pixels differ"
  [ "$differ" = 0 ] || e2e_fail "the live frame of tick $tick is not the replay tool's"
done
echo PASS
