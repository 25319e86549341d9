#!/usr/bin/env bash
# Real clicks in the setup dialog: the largest size, then Start. Arguments on
# the command line change nothing, and the close request ends the game.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data

e2e_wine_start extra "quoted words" -x
e2e_wine_window "Quibo setup" >/dev/null
e2e_wine_click 2004
# One group: checking the last size unchecks the default.
e2e_wine_wait_checked 2004 || e2e_fail "size buttons after click: $(e2e_wine_checked_sizes)"
e2e_wine_click 1
e2e_wine_gone "Quibo setup"
e2e_wine_window "Quibo! You 0 : Robots 1 !" >/dev/null

# 1024 x 768 centred on a desktop of the same size starts at the corner.
info=$(e2e_probe window "Quibo !")
echo "$info"
[ "$(e2e_field "$info" at)" = 0,0 ] || e2e_fail "window place"
[ "$(e2e_field "$info" size)" = 1024x768 ] || e2e_fail "window size"

# Alt+F4 is the close request: the display is put back and the game ends with 0.
xdotool key alt+F4
e2e_wine_wait
[ "$e2e_game_rc" = 0 ] || e2e_fail "exit code $e2e_game_rc after the close request"
echo PASS
