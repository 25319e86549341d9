#!/usr/bin/env bash
# The window made larger and of another shape, by the window manager as a
# player would: the game still draws the replay tool's picture, scaled to the
# drawing area with its aspect kept and black bars (bilinear as the textures
# are, or to the nearest pixel). A frame held by the preloaded stop, against
# the replay tool's frame of the same timer event scaled by the same rule.
# E2E_FILTER (bilinear or nearest) names the filter.
# Played as a timed demo: every tick its own frame, whatever the clock does;
# without the notices, which a capture in the demo would draw over it.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 2048x1536 --data E2E_REPLAY E2E_FRAME_STOP E2E_FILTER
filter=$E2E_FILTER
demo=$e2e_work/turn.txt
e2e_record "$demo" $'down 37\ntick 4\nup 37\ntick 60'
demos_settings "$demo" "$demo" "filter=$filter" || e2e_fail "cannot set the demo's filter"

# The window's sizes, each shown from the frame after the next stop on:
# larger, another shape (bars at the sides, and above and below), smaller.
# Nearest scaling picks one of two pixels as it will where a pixel's centre
# falls on the edge between them, so it is shown at whole multiples.
sizes=(960x720 1472x1104 1472x720 600x700)
[ "$filter" = nearest ] && sizes=(1280x960 1920x1440 1400x960 1280x1200)
stops="2 12 14 24 26 36 38 48"
for tick in 12 24 36 48; do
  timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$e2e_work/data" --save "$tick:$e2e_work/replay$tick.png" "$demo" >/dev/null ||
    e2e_fail "the replay tool cannot play the demo"
done

stopped() { grep -q '^State:.*(stopped)' "/proc/$1/status" 2>/dev/null; }

# expected REPLAY W H OUT: the replay tool's frame as large as fits W x H with
# its aspect kept (the other side rounded to the nearest pixel), centred on black.
expected() {
  local w=$2 h=$3 pw ph
  if [ $((w * 480)) -le $((h * 640)) ]; then
    pw=$w ph=$(((2 * w * 480 + 640) / 1280))
  else
    ph=$h pw=$(((2 * h * 640 + 480) / 960))
  fi
  # Each pixel sampled at its centre, as the GPU's scaling does (not averaged when smaller).
  local interpolate=Bilinear
  [ "$filter" = nearest ] && interpolate=Nearest
  convert "$1" -interpolate "$interpolate" -interpolative-resize "${pw}x${ph}!" -background black -gravity NorthWest \
    -extent "${w}x${h}-$(((w - pw) / 2))-$(((h - ph) / 2))" "$4"
}

# off_by_more LIVE EXPECTED: the share of pixels where a colour differs by more than 2.
off_by_more() {
  convert "$1" "$2" -compose difference -composite -separate -evaluate-sequence max \
    -threshold 1% -format '%[fx:mean]' info:
}

QUIBO_STOP_AT_FRAME=$stops LD_PRELOAD=$E2E_FRAME_STOP e2e_start_game "$E2E_LINUX" --no-notices --timedemo "$demo"
game=$(e2e_wait_window '^Quibo') || e2e_fail "no game window"
pid=$(e2e_game_process) || e2e_fail "no program running"
ticks=(12 24 36 48)
for i in 0 1 2 3; do
  size=${sizes[$i]} tick=${ticks[$i]}
  e2e_wait stopped "$pid" || e2e_fail "the program did not stop before the $size window"
  xdotool windowsize "$game" "${size%x*}" "${size#*x}"
  sized() { [ "$(e2e_window_geometry "$game" | cut -d' ' -f2)" = "$size" ]; }
  e2e_wait sized || e2e_fail "the window is not $size: $(e2e_window_geometry "$game")"
  kill -CONT "$pid"
  e2e_wait stopped "$pid" || e2e_fail "the program did not stop at tick $tick"
  e2e_shot "$game" "$e2e_work/live$tick.png"
  kill -CONT "$pid"
  expected "$e2e_work/replay$tick.png" "${size%x*}" "${size#*x}" "$e2e_work/expected$tick.png"
  off=$(off_by_more "$e2e_work/live$tick.png" "$e2e_work/expected$tick.png")
  echo "$size, tick $tick: a share of $off of the pixels off by more than 2"
  awk -v off="$off" 'BEGIN { exit !(off <= 0.001) }' || e2e_fail "the $size window's picture is not the scaled replay frame"
done
rc=$(e2e_wait_exit) || e2e_fail "the demo did not end"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after the demo"
echo PASS
