#!/usr/bin/env bash
# A full-screen game recorded with its results box: the ticks under the box
# and its dismissal are in the demo, which the replay tool verifies and the
# program plays back (the box then closing with the demo's ok).
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 640x480 --data E2E_REPLAY
wait_exit() { e2e_wait test -s "$e2e_work/rc" && cat "$e2e_work/rc"; }
demo=$e2e_work/box.txt

e2e_start_game "$E2E_LINUX" --record "$demo"
game=$(e2e_pass_dialog_fullscreen) || exit 1
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no robots' score"

box=$(e2e_results_box "$game") || e2e_fail "no \"Game results\" box after Space"
# The game ticks on under the box.
e2e_wait e2e_demo_ticks_after_space "$demo" 300 || e2e_fail "no ticks recorded under the box"
e2e_keys "$box" Return
e2e_wait_gone '^Game results$' || e2e_fail "Enter did not dismiss the results box"
e2e_wait_title "$game" "Quibo! You 0 : Robots 0 !" || e2e_fail "no new game after the results box"
e2e_keys "$game" Escape
rc=$(wait_exit) || e2e_fail "Esc did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"

grep -qx '# fullscreen 1' "$demo" || e2e_fail "the demo is not a full-screen one"
grep -qx 'ok' "$demo" || e2e_fail "no ok in the demo"
# Between the Space that opened the box and its ok, the ticks waited for above.
awk '$0 == "char 32" { open = 1; n = 0 } open && $1 == "tick" { n += ($2 == "" ? 1 : $2) }
     $0 == "ok" { exit !(open && n >= 200) }' "$demo" || e2e_fail "the box's ticks are not before its ok"
e2e_verifies "$demo" "the replay tool does not verify"

e2e_start_game "$E2E_LINUX" --playdemo "$demo"
rc=$(wait_exit) || e2e_fail "the demo did not end"
[ "$rc" = 0 ] || e2e_fail "playing the demo gave $rc: $(cat "$e2e_work/game.log")"
echo PASS
