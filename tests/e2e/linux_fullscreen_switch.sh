#!/usr/bin/env bash
# Full screen both ways while the game plays, under a window manager: F11,
# Alt+Enter, the window manager's own request and the pad's north button
# each take the window to the desktop's full screen and back, the window back
# at its size and place, the display's mode never changed; none of it is a
# key of the game's, and the recorded demo verifies. In full screen the
# score line, the paused and the caught notices are drawn over the picture,
# as the reference drawn from the program's font says.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data E2E_REPLAY E2E_WM_REQUEST E2E_VIRTUAL_PAD E2E_NOTICE_REFERENCE
# The capture's tick of a player standing still from the start (no switch is a key of the game's).
still=$e2e_work/still.txt
printf '# quibo demo version 1\n# program quibo (Linux)\n# size 640x480\n# filter bilinear\n# fullscreen 0\ntick 90\n' >"$still" ||
  e2e_fail "cannot write the demo"
capture=$(timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$e2e_work/data" "$still" | awk '$1 == "tick" && $16 == 0 && !c { c = $2 } END { print c }')
[ -n "$capture" ] || e2e_fail "the player standing still is not caught"
reference() { "$E2E_NOTICE_REFERENCE" "$1" "$2" "$3" "$4" "$5" "${6:-}" || e2e_fail "no reference for $2"; }
fifo=$e2e_work/pad
mkfifo "$fifo" || e2e_fail "no FIFO for the pad"
exec 7<>"$fifo"
demo=$e2e_work/switch.txt
modes=$(xrandr --current 2>&1)

QUIBO_PAD_FIFO=$fifo LD_PRELOAD=$E2E_VIRTUAL_PAD e2e_start_game "$E2E_LINUX" --record "$demo"
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no robots' score"
windowed=$(e2e_outer_geometry "$game")
[ "$windowed" != "0,0 1024x768" ] || e2e_fail "the window starts full screen"

# switch WHAT HOW...: HOW takes the window full screen and back.
full() { [ "$(e2e_window_geometry "$game")" = "0,0 1024x768" ] && xprop -id "$game" _NET_WM_STATE | grep -q FULLSCREEN; }
back() { [ "$(e2e_outer_geometry "$game")" = "$windowed" ] && ! xprop -id "$game" _NET_WM_STATE | grep -q FULLSCREEN; }
switch() {
  local what=$1
  shift
  "$@" || e2e_fail "$what: cannot ask"
  e2e_wait full || e2e_fail "$what did not take the window full screen: $(e2e_window_geometry "$game")"
  [ "$(xrandr --current 2>&1)" = "$modes" ] || e2e_fail "$what changed the display's mode"
}
switch_back() {
  local what=$1
  shift
  "$@" || e2e_fail "$what: cannot ask"
  e2e_wait back || e2e_fail "$what did not bring the window back at $windowed: $(e2e_outer_geometry "$game")"
  [ "$(xrandr --current 2>&1)" = "$modes" ] || e2e_fail "$what changed the display's mode"
}
pad() { echo "$1" >&7 && sleep 0.1 && echo "$2" >&7; }

switch F11 e2e_keys "$game" F11
switch_back F11 e2e_keys "$game" F11
switch Alt+Enter e2e_keys "$game" alt+Return
switch_back Alt+Enter e2e_keys "$game" alt+Return
# The window manager's requests are followed, and the keys go on from there.
switch "the window manager's request" "$E2E_WM_REQUEST" "$game" add
switch_back "F11 after the window manager's request" e2e_keys "$game" F11
switch "F11 before the window manager's request" e2e_keys "$game" F11
switch_back "the window manager's request" "$E2E_WM_REQUEST" "$game" remove
switch "the pad's north button" pad "button 3 1" "button 3 0"
switch_back "the pad's north button" pad "button 3 1" "button 3 0"

# Full screen, live: the score line at the top; paused, how to go on; once
# caught (standing still, the hunting robot catches the player at the
# capture's tick), how to start a new game.
switch "F11 for the notices" e2e_keys "$game" F11
past_capture() { [ "$(e2e_recorded "$demo" | awk '$1 == "tick" { n += ($2 == "" ? 1 : $2) } END { print n + 0 }')" -gt "$capture" ]; }
e2e_wait past_capture || e2e_fail "the recording does not pass the capture's tick"
title=$(xdotool getwindowname "$game")
# notices_shown SHOT PAUSED: the shot's notices are the reference's.
notices_shown() {
  e2e_shot "$game" "$e2e_work/$1.png"
  reference "$e2e_work/$1.png" "$e2e_work/$1-expected.png" 1 "$2" 1 "$title"
  [ "$(e2e_differ "$e2e_work/$1.png" "$e2e_work/$1-expected.png")" = 0 ]
}
e2e_wait notices_shown caught 0 || e2e_fail "the full-screen score and caught notices are not the font's"
e2e_keys "$game" p
paused() { xdotool getwindowname "$game" | grep -q '(paused)$'; }
e2e_wait paused || e2e_fail "P did not pause"
e2e_wait notices_shown paused 1 || e2e_fail "the full-screen paused notice is not the font's"
# The score line is drawn at all: over a picture of its own it changes it.
convert -size 1024x768 xc:gray "$e2e_work/gray.png" && reference "$e2e_work/gray.png" "$e2e_work/gray-score.png" 1 0 0 "$title"
[ "$(e2e_differ "$e2e_work/gray.png" "$e2e_work/gray-score.png")" != 0 ] || e2e_fail "the reference draws no score line"
e2e_keys "$game" p
e2e_wait_title "$game" "$title" || e2e_fail "P did not go on"
switch_back "F11 after the notices" e2e_keys "$game" F11

e2e_keys "$game" Escape
e2e_expect_exit 0 "Esc after the switches"
# No key of the switches reached the game.
grep -E '^(down|up|char) ' "$demo" | grep -vx 'char 27' && e2e_fail "a switch was recorded as a key"
e2e_verifies "$demo" "the demo with the switches"
echo PASS
