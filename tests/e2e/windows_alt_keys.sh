#!/usr/bin/env bash
# A game key let go while Alt is held: hold Left, press Alt, release Left,
# release Alt. Both programs let go of Left (the player stops turning), record
# the same events for it, and each plays the other's demo to its end with 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data E2E_LINUX
e2e_copy_data "$e2e_work/linux"

# alt_sequence DEMO: the keys into the game window, then play on until the
# demo holds a checkpoint past them. Sets window.
alt_sequence() {
  window=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
  e2e_wine_focus "$window"
  xdotool keydown Left
  sleep 0.3
  xdotool keydown Alt_L
  sleep 0.3
  xdotool keyup Left
  sleep 0.3
  xdotool keyup Alt_L
  local after=$(( $(e2e_demo_last_tick "$1") + 200 ))
  e2e_wait e2e_demo_has_checkpoint "$1" "$after" || e2e_fail "the recording stopped at tick $(e2e_demo_last_tick "$1")"
}
# events DEMO: the demo's events but the timer's, on one line.
events() {
  grep -v -e '^#' -e '^tick' "$1" | paste -sd ' '
}
want='down 37 up 37 char 27'

e2e_wine_start --record win.txt
e2e_wine_pass_dialog
alt_sequence "$e2e_work/data/win.txt"
e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "the Windows program gave $e2e_game_rc after Esc"
got=$(events "$e2e_work/data/win.txt")
echo "Windows program: $got"
[ "$got" = "$want" ] || e2e_fail "the Windows program recorded \"$got\", not \"$want\""

e2e_wine_no_game_window
e2e_start_game_in "$e2e_work/linux" "$E2E_LINUX" --record linux.txt
e2e_wine_pass_dialog
alt_sequence "$e2e_work/linux/linux.txt"
e2e_wine_focus "$window"
xdotool key Escape
e2e_expect_exit 0 "the Linux program after Esc"
got=$(events "$e2e_work/linux/linux.txt")
echo "Linux program: $got"
[ "$got" = "$want" ] || e2e_fail "the Linux program recorded \"$got\", not \"$want\"; it said: $(cat "$e2e_work/game.log")"

# Each plays the other's demo, every checkpoint matching.
cp "$e2e_work/linux/linux.txt" "$e2e_work/data/" && cp "$e2e_work/data/win.txt" "$e2e_work/linux/" || e2e_fail "cannot swap the demos"
e2e_wine_start --playdemo linux.txt
e2e_wine_wait
[ "$e2e_game_rc" = 0 ] || e2e_fail "the Windows program plays the Linux demo with exit code $e2e_game_rc"
e2e_start_game_in "$e2e_work/linux" "$E2E_LINUX" --playdemo win.txt
e2e_expect_exit 0 "the Linux program playing the Windows demo"
echo PASS
