#!/usr/bin/env bash
# The display-mode requests of the real program, as Wine receives them, on a
# desktop of one size: the chosen mode first at 16 bits, the desktop's depth
# once that is refused, and the start-up size at 16 bits on Esc. Wine takes
# 16 or 32 bits at the desktop's own size and refuses every other size, which
# is all Xvfb can show; a refusal at close is the unit tests' part.
# The case is E2E_CASE: "DESKTOP|SIZE_BUTTON|SIZE|full or window|AT_START|AT_CLOSE".
# The AT_ lists hold "WIDTHxHEIGHTxBITS RESULT" requests, "," between them,
# or "none".
source "$(dirname "$0")/e2e_lib.sh"
IFS='|' read -r desktop button size mode at_start at_close <<<"${E2E_CASE:?}"
at_start=${at_start/#none/}
e2e_begin --wine --display "$desktop" --data

# display_requests: the mode changes in the game's log, one "MODE RESULT" a
# line, "registry" for the stored mode; Wine reports only failing results.
display_requests() {
  tr -d '\r' <"$e2e_work/game.log" | awk '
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
  [ "$got" = "$1" ] || e2e_fail "$2: expected \"$1\""
}
desktop_is() { [[ "$(xdpyinfo)" =~ dimensions:\ +$1\ pixels ]]; }

# Only the game traces its display calls; the e2e_probe stays quiet.
WINEDEBUG=trace+system e2e_wine_start
e2e_wine_window "Quibo setup" >/dev/null
e2e_wine_click "$button"
e2e_wine_wait_checked "$button" || e2e_fail "size button $button not checked"
[ "$mode" = full ] && e2e_wine_click 2011
e2e_wine_click 1
e2e_wine_gone "Quibo setup"
e2e_wine_window "Quibo! You 0 : Robots 1 !" >/dev/null || e2e_fail "the game does not play"
expect_requests "$at_start" "requests before play"

[ "$mode" != full ] || e2e_wine_bare_popup "$size"
desktop_is "$desktop" || e2e_fail "the display changed size"

e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "exit code $e2e_game_rc after Esc"
expect_requests "${at_start:+$at_start,}$at_close" "requests to the end"
desktop_is "$desktop" || e2e_fail "the desktop did not end at $desktop"
echo PASS
