#!/usr/bin/env bash
# The game window on screens larger than the game, under a window manager:
# on a 3840 x 2160 screen a 1024 x 768 game opens at twice its size, centred;
# full screen on a 1280 x 1024 screen shows a 640 x 480 game at 1280 x 960,
# centred between black bars (on a 1280 x 1025 screen the odd row of the bars
# below), and the display's size is never changed. Each
# picture is a frame held by the preloaded stop, against the replay tool's
# frame of the same timer event scaled as the window scales it.
# Played as a timed demo: every tick its own frame, whatever the clock does;
# without the notices, which a capture in the demo would draw over it.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --data E2E_REPLAY E2E_FRAME_STOP
stopped() { grep -q '^State:.*(stopped)' "/proc/$1/status" 2>/dev/null; }

# off_by_more LIVE EXPECTED: the share of pixels where a colour differs by more than 2.
off_by_more() {
  convert "$1" "$2" -compose difference -composite -separate -evaluate-sequence max \
    -threshold 1% -format '%[fx:mean]' info:
}

# held_frame SIZE FULLSCREEN TICK: plays a demo of that size until the frame
# of the tick and leaves the program stopped there; sets game, pid and
# replay_frame (the replay tool's frame of that tick).
held_frame() {
  local demo=$e2e_work/demo$1.txt
  local full=()
  [ "$2" = 0 ] || full=(--fullscreen)
  e2e_record "$demo" $'down 37\ntick 4\nup 37\ntick 30' --size "$1" "${full[@]}"
  replay_frame=$e2e_work/replay$1.png
  timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$e2e_work/data" --save "$3:$replay_frame" "$demo" >/dev/null ||
    e2e_fail "the replay tool cannot play the demo"
  QUIBO_STOP_AT_FRAME=$3 LD_PRELOAD=$E2E_FRAME_STOP e2e_start_game "$E2E_LINUX" --no-notices --timedemo "$demo"
  game=$(e2e_wait_window '^Quibo') || e2e_fail "no game window"
  pid=$(e2e_game_process) || e2e_fail "no program running"
  e2e_wait stopped "$pid" || e2e_fail "the program did not stop at tick $3"
}

# let_end: the held program plays its demo to the end, with exit code 0.
let_end() {
  kill -CONT "$pid"
  local rc
  rc=$(e2e_wait_exit) || e2e_fail "the demo did not end"
  [ "$rc" = 0 ] || e2e_fail "exit code $rc after the demo"
}

# The whole multiple: 3 x 1024 fits 3840 across, but 3 x 768 is more than
# 2160, so twice the size, with the frame centred on the screen.
e2e_start_display 3840x2160
held_frame 1024x768 0 10
read -r at size <<<"$(e2e_window_geometry "$game")"
[ "$size" = 2048x1536 ] || e2e_fail "the 1024 x 768 game's drawing area is $size, not 2048x1536"
read -r outer_at outer_size <<<"$(e2e_outer_geometry "$game")"
want_x=$((3840 / 2 - ${outer_size%x*} / 2)) want_y=$((2160 / 2 - ${outer_size#*x} / 2))
[ "$outer_at" = "$want_x,$want_y" ] || e2e_fail "the window with its frame at $outer_at, not centred at $want_x,$want_y"
e2e_shot "$game" "$e2e_work/twice.png"
convert "$replay_frame" -interpolate Bilinear -interpolative-resize 2048x1536! "$e2e_work/twice_expected.png"
off=$(off_by_more "$e2e_work/twice.png" "$e2e_work/twice_expected.png")
echo "twice the size: a share of $off of the pixels off by more than 2"
awk -v off="$off" 'BEGIN { exit !(off <= 0.001) }' || e2e_fail "the window at twice the size is not the replay frame at twice its size"
let_end
e2e_stop_display

# Full screen: the desktop's own, the display as it was before, meanwhile
# and after. On a screen whose bars take an odd number of rows the odd row
# goes below (GL counts rows from the bottom: the picture is placed from there).
for bars in "1280x1024 32 32" "1280x1025 32 33"; do
  read -r screen top bottom <<<"$bars"
  e2e_start_display "$screen"
  xrandr --current >"$e2e_work/xrandr_before" 2>&1 || e2e_fail "no xrandr: $(cat "$e2e_work/xrandr_before")"
  held_frame 640x480 1 10
  e2e_wait_geometry "$game" "0,0 $screen" || e2e_fail "the full-screen window does not cover the $screen screen"
  xrandr --current >"$e2e_work/xrandr_during" 2>&1
  e2e_shot root "$e2e_work/screen.png"
  convert "$replay_frame" -interpolate Bilinear -interpolative-resize 1280x960! -background black -gravity NorthWest \
    -extent "$screen-0-$top" "$e2e_work/screen_expected.png"
  off=$(off_by_more "$e2e_work/screen.png" "$e2e_work/screen_expected.png")
  echo "full screen on $screen: a share of $off of the pixels off by more than 2"
  awk -v off="$off" 'BEGIN { exit !(off <= 0.001) }' ||
    e2e_fail "the $screen screen is not the replay frame at 1280 x 960 between bars"
  # The bars are black to the last pixel, and the picture's first and last rows are not.
  for bar in "1280x$top+0+0" "1280x$bottom+0+$((top + 960))"; do
    [ "$(convert "$e2e_work/screen.png" -crop "$bar" +repage -format '%[fx:maxima]' info:)" = 0 ] ||
      e2e_fail "the bar $bar of the $screen screen is not black"
  done
  for row in "1280x1+0+$top" "1280x1+0+$((top + 959))"; do
    [ "$(convert "$e2e_work/screen.png" -crop "$row" +repage -format '%[fx:maxima]' info:)" != 0 ] ||
      e2e_fail "the picture's row $row of the $screen screen is black"
  done
  let_end
  xrandr --current >"$e2e_work/xrandr_after" 2>&1
  cmp -s "$e2e_work/xrandr_before" "$e2e_work/xrandr_during" ||
    e2e_fail "the display changed in full screen: $(diff "$e2e_work/xrandr_before" "$e2e_work/xrandr_during")"
  cmp -s "$e2e_work/xrandr_before" "$e2e_work/xrandr_after" ||
    e2e_fail "the display changed after full screen: $(diff "$e2e_work/xrandr_before" "$e2e_work/xrandr_after")"
  grep -q "current ${screen%x*} x ${screen#*x}" "$e2e_work/xrandr_after" ||
    e2e_fail "the screen is not $screen: $(cat "$e2e_work/xrandr_after")"
  e2e_stop_display
done
echo PASS
