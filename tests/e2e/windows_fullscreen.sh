#!/usr/bin/env bash
# Full screen at 640 x 480 on a display that cannot switch: the game plays on
# in a pop-up at the corner. After a capture, Space shows the results box with
# the scores, and OK starts a new game.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data

e2e_wine_start
e2e_wine_window "Quibo setup" >/dev/null
e2e_wine_click 2011
e2e_wine_click 1
e2e_wine_gone "Quibo setup"
window=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")

e2e_wine_bare_popup 640x480
# Xvfb has one mode only, so the switch was refused and the desktop is unchanged.
[[ "$(xdpyinfo)" =~ dimensions:\ +1024x768\ pixels ]] || e2e_fail "the display changed size"

# Standing still, the player is caught within a few seconds; until then Space
# does nothing, so it is pressed until the box comes.
box=$(e2e_results_box) || e2e_fail "no results box"
title=$(xdotool getwindowname "$window")
[[ "$title" =~ ^Quibo!\ You\ ([0-9]+)\ :\ Robots\ ([0-9]+)\ !$ ]] || e2e_fail "title \"$title\""
expected="You ${BASH_REMATCH[1]}, Robots ${BASH_REMATCH[2]} !"
e2e_probe controls "Game results" >"$e2e_work/box"
cat "$e2e_work/box"
grep -qF "text=\"$expected\"" "$e2e_work/box" || e2e_fail "results box does not say \"$expected\""
grep -q 'text="OK"' "$e2e_work/box" || e2e_fail "results box has no OK"
[ "$(grep -c 'class=Button' "$e2e_work/box")" = 1 ] || e2e_fail "results box has more than OK"
# The frozen scores were not 0 : 0, so the reset shows in the title.
[ "$title" != "Quibo! You 0 : Robots 0 !" ] || e2e_fail "scores were 0 : 0"

# The first title after the box must be the reset one, however soon the new
# game scores again.
e2e_wine_watch_titles "Quibo !" 2 "$e2e_work/titles"
e2e_wine_press_until_gone Return "Game results"
e2e_wine_titles_seen "$e2e_work/titles"
cat "$e2e_work/titles"
[ "$(sed -n 2p "$e2e_work/titles")" = 'title "Quibo! You 0 : Robots 0 !"' ] || e2e_fail "scores not reset"

e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "exit code $e2e_game_rc after Esc"
echo PASS
