#!/usr/bin/env bash
# Full screen at 640 x 480 on a display that cannot switch: the game plays on
# in a pop-up at the corner. After a capture, Space shows the results box with
# the scores, and OK starts a new game.
source "$(dirname "$0")/wine_common.sh"
start_display 1024x768
stage_data

start_game
wait_window "Quibo setup" >/dev/null
click_control 2011
click_control 1
wait_gone "Quibo setup"
window=$(wait_window "Quibo! You 0 : Robots 1 !")

info=$(window_info "Quibo !")
echo "$info"
[ "$(field "$info" at)" = 0,0 ] || fail "pop-up place"
[ "$(field "$info" size)" = 640x480 ] || fail "pop-up size"
[ "$(field "$info" client)" = 640x480 ] || fail "pop-up has a frame"
style=$(field "$info" style)
(( (style & 0x80C80000) == 0x80000000 )) || fail "not a bare pop-up: $style"
# Xvfb has one mode only, so the switch was refused and the desktop is unchanged.
[[ "$(xdpyinfo)" =~ dimensions:\ +1024x768\ pixels ]] || fail "the display changed size"

# Standing still, the player is caught within a few seconds; until then Space
# does nothing, so it is pressed until the box comes.
box=$(wait_results_box) || exit 1
title=$(xdotool getwindowname "$window")
[[ "$title" =~ ^Quibo!\ You\ ([0-9]+)\ :\ Robots\ ([0-9]+)\ !$ ]] || fail "title \"$title\""
expected="You ${BASH_REMATCH[1]}, Robots ${BASH_REMATCH[2]} !"
probe controls "Game results" >"$work/box"
cat "$work/box"
grep -qF "text=\"$expected\"" "$work/box" || fail "results box does not say \"$expected\""
grep -q 'text="OK"' "$work/box" || fail "results box has no OK"
[ "$(grep -c 'class=Button' "$work/box")" = 1 ] || fail "results box has more than OK"
# The frozen scores were not 0 : 0, so the reset shows in the title.
[ "$title" != "Quibo! You 0 : Robots 0 !" ] || fail "scores were 0 : 0"

# The first title after the box must be the reset one, however soon the new
# game scores again.
watch_titles "Quibo !" 2 "$work/titles"
press_until_gone Return "Game results"
titles_seen "$work/titles"
cat "$work/titles"
[ "$(sed -n 2p "$work/titles")" = 'title "Quibo! You 0 : Robots 0 !"' ] || fail "scores not reset"

quit_with_escape
[ "$game_rc" = 0 ] || fail "exit code $game_rc after Esc"
echo PASS
