#!/usr/bin/env bash
# The display-mode requests of the real program, as Wine receives them, on a
# desktop of one size: the chosen mode first at 16 bits, the desktop's depth
# once that is refused, and the start-up size at 16 bits on Esc. Wine takes
# 16 or 32 bits at the desktop's own size and refuses every other size, which
# is all Xvfb can show; a refusal at close is the unit tests' part.
#   windows_display_mode_test.sh DESKTOP SIZE_BUTTON SIZE full|window AT_START AT_CLOSE
# The AT_ lists hold "WIDTHxHEIGHTxBITS RESULT" requests, "," between them,
# or "none".
source "$(dirname "$0")/wine_common.sh"
desktop=$1 button=$2 size=$3 mode=$4 at_start=${5/#none/} at_close=$6
start_display "$desktop"
stage_data

# display_requests: the mode changes in the game's log, one "MODE RESULT" a
# line, "registry" for the stored mode; Wine reports only failing results.
display_requests() {
  tr -d '\r' <"$work/game.log" | awk '
    function flush() { if (mode != "") print mode, result; mode = "" }
    /:NtUserChangeDisplaySettings \(null\) / {
      flush(); result = 0; mode = ($3 == "(nil)") ? "registry" : "?" }
    /:trace_devmode / && mode == "?" {
      for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      mode = v["dmPelsWidth"] "x" v["dmPelsHeight"] "x" v["dmBitsPerPel"] }
    /:NtUserChangeDisplaySettings Changing .* returned / { result = $NF; sub(/\.$/, "", result) }
    END { flush() }'
}
expect_requests() {
  local got
  got=$(display_requests | paste -sd ,)
  echo "display requests: $got"
  [ "$got" = "$1" ] || fail "$2: expected \"$1\""
}
desktop_is() { [[ "$(xdpyinfo)" =~ dimensions:\ +$1\ pixels ]]; }

# Only the game traces its display calls; the probe stays quiet.
WINEDEBUG=trace+system start_game
wait_window "Quibo setup" >/dev/null
click_control "$button"
wait_checked "$button" || fail "size button $button not checked"
[ "$mode" = full ] && click_control 2011
click_control 1
wait_gone "Quibo setup"
wait_window "Quibo! You 0 : Robots 1 !" >/dev/null || fail "the game does not play"
expect_requests "$at_start" "requests before play"

if [ "$mode" = full ]; then
  info=$(window_info "Quibo !")
  echo "$info"
  [ "$(field "$info" at)" = 0,0 ] || fail "pop-up place"
  [ "$(field "$info" size)" = "$size" ] || fail "pop-up size"
  [ "$(field "$info" client)" = "$size" ] || fail "pop-up has a frame"
  style=$(field "$info" style)
  (( (style & 0x80C80000) == 0x80000000 )) || fail "not a bare pop-up: $style"
fi
desktop_is "$desktop" || fail "the display changed size"

quit_with_escape
[ "$game_rc" = 0 ] || fail "exit code $game_rc after Esc"
expect_requests "${at_start:+$at_start,}$at_close" "requests to the end"
desktop_is "$desktop" || fail "the desktop did not end at $desktop"
echo PASS
