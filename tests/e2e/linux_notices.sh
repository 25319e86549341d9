#!/usr/bin/env bash
# The notices the Linux program draws over its picture, against a reference
# drawn by the test from the program's own font and layout (over the replay
# tool's frame, or over the window's own picture where only the notices are
# checked). Windowed at 1x a played demo's frame is the replay tool's, pixel
# for pixel, with no notice before the capture and the caught notice from the
# capture's tick on; --no-notices leaves the replay tool's frame alone.
# (The full-screen notices: linux_fullscreen_switch.sh.)
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data E2E_REPLAY E2E_FRAME_STOP E2E_NOTICE_REFERENCE
demo=$e2e_work/still.txt
printf '# quibo demo version 1\n# program quibo (Linux)\n# size 640x480\n# filter bilinear\n# fullscreen 0\ntick 90\n' >"$demo" ||
  e2e_fail "cannot write the demo"

# The capture's tick: the first whose trace has the player caught (its 15th number).
trace=$(timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$e2e_work/data" "$demo") || e2e_fail "the replay tool cannot trace the demo"
capture=$(awk '$1 == "tick" && $16 == 0 { print $2; exit }' <<<"$trace")
[ -n "$capture" ] && [ "$capture" -lt 90 ] || e2e_fail "the player standing still is not caught in the demo"
ticks="$((capture - 1)) $capture 90"
saves=()
for tick in $ticks; do saves+=(--save "$tick:$e2e_work/replay$tick.png"); done
timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$e2e_work/data" "${saves[@]}" "$demo" >/dev/null ||
  e2e_fail "the replay tool cannot save the frames"

# reference IN OUT FULLSCREEN PAUSED CAUGHT [TITLE]: IN with the notices of that state over it.
reference() { "$E2E_NOTICE_REFERENCE" "$1" "$2" "$3" "$4" "$5" "${6:-}" || e2e_fail "no reference for $2"; }
stopped() { grep -q '^State:.*(stopped)' "/proc/$1/status" 2>/dev/null; }

# shots NAME OPTION...: the window at each of the ticks, the demo played as a
# timed demo (a frame a tick) with the options given.
shots() {
  local name=$1 tick limit pid
  shift
  QUIBO_STOP_AT_FRAME=$ticks LD_PRELOAD=$E2E_FRAME_STOP e2e_start_game "$E2E_LINUX" "$@" --timedemo "$demo"
  game=$(e2e_wait_window '^Quibo') || e2e_fail "no game window"
  limit=$(pgrep -P "$e2e_game_pid") && pid=$(pgrep -P "$limit") || e2e_fail "no program running"
  for tick in $ticks; do
    e2e_wait stopped "$pid" || e2e_fail "the program did not stop at tick $tick"
    e2e_shot "$game" "$e2e_work/$name$tick.png"
    kill -CONT "$pid"
  done
  e2e_expect_exit 0 "the timed demo ($name)"
}

shots live
for tick in $ticks; do
  if [ "$tick" -lt "$capture" ]; then
    cp "$e2e_work/replay$tick.png" "$e2e_work/expected$tick.png"
  else
    reference "$e2e_work/replay$tick.png" "$e2e_work/expected$tick.png" 0 0 1
  fi
  differ=$(e2e_differ "$e2e_work/live$tick.png" "$e2e_work/expected$tick.png")
  echo "tick $tick (capture at $capture): $differ pixels differ"
  [ "$differ" = 0 ] || e2e_fail "the frame of tick $tick is not the replay tool's with its notices"
done
# The notice is there at all: the caught frame is not the replay tool's alone.
[ "$(e2e_differ "$e2e_work/live$capture.png" "$e2e_work/replay$capture.png")" != 0 ] || e2e_fail "no caught notice"

shots quiet --no-notices
for tick in $ticks; do
  [ "$(e2e_differ "$e2e_work/quiet$tick.png" "$e2e_work/replay$tick.png")" = 0 ] ||
    e2e_fail "with --no-notices the frame of tick $tick is not the replay tool's"
done

echo PASS
