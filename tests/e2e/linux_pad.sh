#!/usr/bin/env bash
# A gamepad, under a window manager: SDL's virtual game controller, plugged
# into the real program by a preloaded library and worked line by line
# through a FIFO. The dialog passed by pad, a game played by pad (d-pad and
# stick turn and walk, a shoulder side steps, a trigger brightens, south
# starts a new game, Back quits), the pad pulled out and put back meanwhile;
# the recorded demo holds the keyboard's key events and verifies.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1280x1024 --data E2E_REPLAY E2E_VIRTUAL_PAD
fifo=$e2e_work/pad
mkfifo "$fifo" || e2e_fail "no FIFO for the pad"
# Held open by the test both ways, so writing never waits on the program.
exec 7<>"$fifo"
demo=$e2e_work/pad.txt

# pad LINE...: works the pad, a line each (the controller API's numbers:
# button 0 south, 4 back, 6 start, 9 left shoulder, 11 to 14 the d-pad's up,
# down, left, right; axis 1 the left stick's up and down, 5 the right trigger).
pad() {
  local line
  for line in "$@"; do echo "$line" >&7 || e2e_fail "cannot work the pad"; done
}
recorded() { e2e_recorded "$demo"; }
# demo_has TEXT: the recording holds that line (it is written out twice a second).
demo_has() { recorded | grep -qx "$1"; }
# demo_has_after FIRST THEN: the recording holds THEN after FIRST.
demo_has_after() { awk -v a="$1" -v b="$2" '$0 == a { seen = 1 } seen && $0 == b { found = 1 } END { exit !found }' <(recorded); }

QUIBO_PAD_FIFO=$fifo LD_PRELOAD=$E2E_VIRTUAL_PAD e2e_start_game "$E2E_LINUX" --record "$demo"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
e2e_wait_dialog_shows "$dialog" 0010010 || e2e_fail "the dialog does not show the defaults"
# Right on the d-pad: the next size; down: the bilinear box; south: unchecked.
pad "button 14 1" "button 14 0"
e2e_wait_dialog_shows "$dialog" 0001010 || e2e_fail "the d-pad's right did not check 800 x 600"
pad "button 12 1" "button 12 0"
pad "button 0 1"
e2e_wait_dialog_shows "$dialog" 0001000 || e2e_fail "the south button did not uncheck the bilinear box"
pad "button 0 0" "button 6 1"
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "Start on the pad did not start the game"
pad "button 6 0"
e2e_wait_geometry "$game" "240,212 800x600" e2e_outer_geometry || e2e_fail "the game window is not the 800 x 600 chosen by pad"
demo_has '# filter nearest' || e2e_fail "the demo's header: $(recorded | head -5)"

# The d-pad turns, the stick walks, a shoulder side steps, the trigger brightens.
pad "button 13 1"
e2e_wait demo_has "down 37" || e2e_fail "the d-pad's left did not turn"
pad "button 13 0" "axis 1 -32768"
e2e_wait demo_has "down 38" || e2e_fail "the stick up did not walk"
pad "axis 1 0" "button 9 1"
e2e_wait demo_has "down 90" || e2e_fail "the left shoulder did not side step"
pad "button 9 0" "axis 5 32767"
e2e_wait demo_has "char 43" || e2e_fail "the right trigger did not brighten"
pad "axis 5 0"

# Pulled out while it holds the d-pad's right: let go; put back, it plays on.
pad "button 14 1"
e2e_wait demo_has_after "char 43" "down 39" || e2e_fail "the d-pad's right did not turn"
pad "unplug"
e2e_wait demo_has_after "down 39" "up 39" || e2e_fail "pulling the pad out did not let go of the right arrow"
pad "plug" "button 11 1"
e2e_wait demo_has_after "up 39" "down 38" || e2e_fail "the pad put back does not play"
pad "button 11 0"

# Caught standing still, the south button starts a new game (before, it
# does nothing); Back quits.
new_game() {
  pad "button 0 1"
  e2e_wait_for 1 e2e_title_is "$game" "Quibo! You 0 : Robots 0 !"
  local started=$?
  pad "button 0 0"
  return $started
}
e2e_wait new_game || e2e_fail "the south button did not start a new game"
pad "button 4 1"
e2e_expect_exit 0 "Back on the pad"
[ "$(tail -n 1 "$demo")" = "char 27" ] || e2e_fail "the demo does not end with Esc: $(tail -n 3 "$demo")"
grep -qx 'char 32' "$demo" || e2e_fail "no Space in the demo"
e2e_verifies "$demo" "the replay tool does not verify the pad's demo"
echo PASS
