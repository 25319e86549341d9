#!/usr/bin/env bash
# The X server going away in the middle of a recorded game: the program ends
# at once with one line and exit code 1, and the recording it leaves holds
# the game up to its last checkpoint at least, and verifies.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data E2E_REPLAY
demo=$e2e_work/gone.txt
e2e_start_game "$E2E_LINUX" --record "$demo"
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no robots' score"
e2e_wait e2e_demo_has_checkpoint "$demo" 200 || e2e_fail "the recording has no checkpoint of tick 200"
display=$DISPLAY
e2e_stop_display
e2e_expect_exit 1 "the display gone"
line="quibo: the display $display went away; the game ends"
[ "$(cat "$e2e_work/game.log")" = "$line" ] || e2e_fail "not the one line \"$line\": $(cat "$e2e_work/game.log")"
[ "$(e2e_demo_last_tick "$demo")" -ge 200 ] || e2e_fail "the recording lost its checkpoints: $(tail -n 3 "$demo")"
e2e_verifies "$demo" "the recording of a game whose display went away"
echo PASS
