#!/usr/bin/env bash
# A game key let go while Alt is held: hold Left, press Alt, release Left,
# release Alt. Both programs let go of Left (the player stops turning), record
# the same events for it, and each plays the other's demo to its end with 0.
source "$(dirname "$0")/wine_common.sh"
source "$(dirname "$0")/demo_lib.sh"
: "${QUIBO_LINUX:?}"
start_display 1024x768
stage_data
mkdir -p "$work/linux" || fail "cannot make $work/linux"
cp "$QUIBO_DATA"/*.bmp "$QUIBO_DATA"/*.wrl "$work/linux/" || fail "cannot copy the data"

# alt_sequence DEMO: the keys into the game window, then play on until the
# demo holds a checkpoint past them. Sets window.
alt_sequence() {
  window=$(wait_window "Quibo! You 0 : Robots 1 !")
  focus_window "$window"
  xdotool keydown Left
  sleep 0.3
  xdotool keydown Alt_L
  sleep 0.3
  xdotool keyup Left
  sleep 0.3
  xdotool keyup Alt_L
  local after=$(( $(demo_last_tick "$1") + 200 ))
  e2e_wait demo_has_checkpoint "$1" "$after" || fail "the recording stopped at tick $(demo_last_tick "$1")"
}
# events DEMO: the demo's events but the timer's, on one line.
events() {
  grep -v -e '^#' -e '^tick' "$1" | paste -sd ' '
}
want='down 37 up 37 char 27'

start_game --record win.txt
press_enter_on_dialog
alt_sequence "$work/run/win.txt"
quit_with_escape
[ "$game_rc" = 0 ] || fail "the Windows program gave $game_rc after Esc"
got=$(events "$work/run/win.txt")
echo "Windows program: $got"
[ "$got" = "$want" ] || fail "the Windows program recorded \"$got\", not \"$want\""

wait_no_game_window
(cd "$work/linux" && timeout "$e2e_program_limit" "$QUIBO_LINUX" --record linux.txt >"$work/linux.log" 2>&1; echo $? >"$work/linux.rc") &
linux_pid=$!
press_enter_on_dialog
alt_sequence "$work/linux/linux.txt"
focus_window "$window"
xdotool key Escape
wait "$linux_pid" || true
[ "$(cat "$work/linux.rc")" = 0 ] || fail "the Linux program gave $(cat "$work/linux.rc"): $(cat "$work/linux.log")"
got=$(events "$work/linux/linux.txt")
echo "Linux program: $got"
[ "$got" = "$want" ] || fail "the Linux program recorded \"$got\", not \"$want\"; it said: $(cat "$work/linux.log")"

# Each plays the other's demo, every checkpoint matching.
cp "$work/linux/linux.txt" "$work/run/" && cp "$work/run/win.txt" "$work/linux/" || fail "cannot swap the demos"
start_game --playdemo linux.txt
wait_game
[ "$game_rc" = 0 ] || fail "the Windows program plays the Linux demo with exit code $game_rc"
rc=0
(cd "$work/linux" && timeout "$e2e_program_limit" "$QUIBO_LINUX" --playdemo win.txt >"$work/linux.log" 2>&1) || rc=$?
[ "$rc" = 0 ] || fail "the Linux program plays the Windows demo with exit code $rc: $(cat "$work/linux.log")"
echo PASS
