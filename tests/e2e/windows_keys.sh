#!/usr/bin/env bash
# Held arrow keys reach the game: each one changes the picture far more than
# the game changes it on its own; "-" and "+" darken and brighten the lit
# robots; Esc then ends the game with 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data

e2e_wine_start
e2e_wine_pass_dialog
e2e_wine_window "Quibo! You 0 : Robots 1 !" >/dev/null
info=$(e2e_probe window "Quibo !")
at=$(e2e_field "$info" at)
# The middle of the drawing area, clear of the caption and border.
area="600x400+$(( ${at%,*} + 17 ))+$(( ${at#*,} + 50 ))"

# Standing still the player is soon caught; after that the view stays put,
# apart from the robots and the red flicker, which the measure ignores.
still=
settled() {
  e2e_screen_shot "$e2e_work/a.png" "$area"
  sleep 0.5
  e2e_screen_shot "$e2e_work/b.png" "$area"
  still=$(e2e_ncc "$e2e_work/a.png" "$e2e_work/b.png")
  awk -v n="$still" 'BEGIN { exit !(n > 0.95) }'
}
e2e_wait settled || e2e_fail "the picture never settles ($still)"
echo "without keys: $still"

# press KEY SECONDS: holds the key, then the picture must come to differ from
# the last one.
press() {
  e2e_hold "$1" "$2"
  local n=
  changed() {
    e2e_screen_shot "$e2e_work/after.png" "$area"
    n=$(e2e_ncc "$e2e_work/b.png" "$e2e_work/after.png")
    awk -v n="$n" 'BEGIN { exit !(n < 0.8) }'
  }
  e2e_wait changed || e2e_fail "$1 did not change the picture ($n)"
  echo "$1: $n"
  mv "$e2e_work/after.png" "$e2e_work/b.png"
}
# A turn comes first: it sets the step that Up and Down walk by.
press Left 0.2
press Right 0.4
press Up 1
press Down 2

# Only the robots and the prize are lit. Walking forward to a wall and
# waiting there brings the hunter up to the player; walking back then leaves
# it in front, trailing.
e2e_hold Up 1.5
sleep 1.5
xdotool key --delay 20 minus minus minus minus minus
area_shot() { e2e_screen_shot "$1" "$area"; }
e2e_light_test area_shot 100 5 20

e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "exit code $e2e_game_rc after Esc"
echo PASS
