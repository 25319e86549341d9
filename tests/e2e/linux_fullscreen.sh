#!/usr/bin/env bash
# Full screen on a display of the chosen size: the game covers the screen, and
# after a capture Space shows the results box above it while the game goes on;
# Enter dismisses it and the new game starts from 0 and 0. With "openbox" as
# the fourth argument, under that window manager.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 640x480 --data
e2e_start_game "$E2E_LINUX"

game=$(e2e_pass_dialog_fullscreen) || exit 1
e2e_wait_geometry "$game" "0,0 640x480" || e2e_fail "full-screen window not at 0,0 640x480"
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no robots' score"

# Standing still, the hunting robot catches the player within a few seconds.
box=$(e2e_results_box "$game") || e2e_fail "no \"Game results\" box after Space"
# The box is on top: once painted, the screen shows the box's own picture
# where it stands.
e2e_settled_shot "$box" "$e2e_work/box.png" || e2e_fail "no picture of the results box"
read -r box_at box_size <<<"$(e2e_window_geometry "$box")"
covered=
box_on_top() {
  e2e_shot root "$e2e_work/screen.png"
  convert "$e2e_work/screen.png" -crop "$box_size+${box_at%,*}+${box_at#*,}" +repage "$e2e_work/screen_box.png"
  covered=$(e2e_differ "$e2e_work/box.png" "$e2e_work/screen_box.png")
  [ "$covered" = 0 ]
}
e2e_wait box_on_top || e2e_fail "the results box is not above the game ($covered pixels differ)"

# The game keeps drawing while the box is open: the flicker's strength is drawn
# anew every frame, so two pictures differ unless it drew the same strength
# twice (one time in 30), which a few tries rule out.
moved=0
for _ in $(seq 8); do
  e2e_shot "$game" "$e2e_work/under1.png"
  sleep 0.2
  e2e_shot "$game" "$e2e_work/under2.png"
  moved=$(e2e_differ "$e2e_work/under1.png" "$e2e_work/under2.png")
  [ "$moved" -gt 1000 ] && break
done
[ "$moved" -gt 1000 ] || e2e_fail "the game stood still under the results box ($moved pixels changed)"
[ "$(xdotool getwindowname "$game")" = "Quibo! You 0 : Robots 1 !" ] || e2e_fail "scores reset before OK"

# The new game's 0 and 0 stands only until the robot catches the player
# again, which a busy machine may not give a look the time to see: every
# change of the title is kept as it comes.
stdbuf -oL xprop -spy -id "$game" _NET_WM_NAME >"$e2e_work/titles" 2>/dev/null &
spy_pid=$!
e2e_wait test -s "$e2e_work/titles" || e2e_fail "no title to watch"
e2e_keys "$box" Return
e2e_wait_gone '^Game results$' || e2e_fail "Enter did not dismiss the results box"
reset_seen() { grep -q '"Quibo! You 0 : Robots 0 !"$' "$e2e_work/titles"; }
e2e_wait reset_seen || e2e_fail "no new game after the results box: $(cat "$e2e_work/titles")"
kill "$spy_pid"

e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"
echo PASS
