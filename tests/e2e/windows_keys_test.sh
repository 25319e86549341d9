#!/usr/bin/env bash
# Held arrow keys reach the game: each one changes the picture far more than
# the game changes it on its own; "-" and "+" darken and brighten the lit
# robots; Esc then ends the game with 0.
source "$(dirname "$0")/wine_common.sh"
start_display 1024x768
stage_data

start_game
press_enter_on_dialog
wait_window "Quibo! You 0 : Robots 1 !" >/dev/null
info=$(window_info "Quibo !")
at=$(field "$info" at)
# The middle of the drawing area, clear of the caption and border.
area="600x400+$(( ${at%,*} + 17 ))+$(( ${at#*,} + 50 ))"

# Standing still the player is soon caught; after that the view stays put,
# apart from the robots and the red flicker, which the measure ignores.
still=
settled() {
  shot "$work/a.png" "$area"
  sleep 0.5
  shot "$work/b.png" "$area"
  still=$(ncc "$work/a.png" "$work/b.png")
  awk -v n="$still" 'BEGIN { exit !(n > 0.95) }'
}
e2e_wait settled || fail "the picture never settles ($still)"
echo "without keys: $still"

# press KEY SECONDS: holds the key, then the picture must come to differ from
# the last one.
press() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  local n=
  changed() {
    shot "$work/after.png" "$area"
    n=$(ncc "$work/b.png" "$work/after.png")
    awk -v n="$n" 'BEGIN { exit !(n < 0.8) }'
  }
  e2e_wait changed || fail "$1 did not change the picture ($n)"
  echo "$1: $n"
  mv "$work/after.png" "$work/b.png"
}
# A turn comes first: it sets the step that Up and Down walk by.
press Left 0.2
press Right 0.4
press Up 1
press Down 2

# Only the robots and the prize are lit. Walking forward to a wall and
# waiting there brings the hunter up to the player; walking back then leaves
# it in front, trailing. With the light down it is nearly black, which nothing
# unlit in the arena is.
near_black() { convert "$1" -colorspace gray -threshold 8% -negate -format '%[fx:round(mean*w*h)]' info:; }
xdotool keydown Up
sleep 1.5
xdotool keyup Up
sleep 1.5
xdotool key --delay 20 minus minus minus minus minus
xdotool keydown Down
dark=
darkened() {
  shot "$work/dark.png" "$area"
  dark=$(near_black "$work/dark.png")
  awk -v d="$dark" 'BEGIN { exit !(d > 100) }'
}
e2e_wait darkened || { xdotool keyup Down; fail "no dark robot came into view ($dark near-black pixels)"; }
xdotool key --delay 20 plus plus plus plus plus plus plus plus plus plus plus
bright=
brightened() {
  shot "$work/bright.png" "$area"
  bright=$(near_black "$work/bright.png")
  awk -v d="$dark" -v b="$bright" 'BEGIN { exit !(d > 100 && b * 5 < d) }'
}
ok=0
e2e_wait brightened || ok=$?
xdotool keyup Down
echo "near-black pixels: $dark dark, $bright bright"
[ "$ok" = 0 ] || fail "\"+\" did not brighten the robots ($dark near-black pixels dark, $bright bright)"

quit_with_escape
[ "$game_rc" = 0 ] || fail "exit code $game_rc after Esc"
echo PASS
