#!/usr/bin/env bash
# Real clicks in the setup dialog: the largest size, then Start. Arguments on
# the command line change nothing, and the close request ends the game.
source "$(dirname "$0")/wine_common.sh"
start_display 1024x768
stage_data

start_game extra "quoted words" -x
wait_window "Quibo setup" >/dev/null
click_control 2004
# One group: checking the last size unchecks the default.
wait_checked 2004 || fail "size buttons after click: $(checked_sizes)"
click_control 1
wait_gone "Quibo setup"
wait_window "Quibo! You 0 : Robots 1 !" >/dev/null

# 1024 x 768 centred on a desktop of the same size starts at the corner.
info=$(window_info "Quibo !")
echo "$info"
[ "$(field "$info" at)" = 0,0 ] || fail "window place"
[ "$(field "$info" size)" = 1024x768 ] || fail "window size"

# Alt+F4 is the close request: the display is put back and the game ends with 0.
xdotool key alt+F4
wait_game
[ "$game_rc" = 0 ] || fail "exit code $game_rc after the close request"
echo PASS
