#!/usr/bin/env bash
# A model file that cannot be opened ends the program with exit code 1.
source "$(dirname "$0")/wine_common.sh"
start_display 1024x768
stage_data
rm "$work/run/robot.wrl"

start_game
press_enter_on_dialog
wait_game
[ "$game_rc" = 1 ] || fail "exit code $game_rc without robot.wrl"
echo PASS
