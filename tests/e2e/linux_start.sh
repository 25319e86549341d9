#!/usr/bin/env bash
# The setup dialog with its controls and defaults, then play with the score in
# the title, and Esc ending the program with exit code 0. With E2E_WM=openbox,
# all of it under that window manager: the window's outer size is the chosen
# size, and it is sized and maximised as any other.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data
e2e_start_game "$E2E_LINUX"

dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no window captioned \"Quibo setup\""
# 276 x 178 dialog units, centred on the screen.
e2e_wait_geometry "$dialog" "305,239 414x289" || e2e_fail "dialog not centred at 305,239 414x289"

# The controls show the defaults: 640 x 480 chosen, bilinear on, full screen off.
# A checked radio or box has a dark mark in it, so its area is darker. A first
# start paints late (the font cache is built then), so the painted picture is
# looked at until it shows them, or the limit.
radio() { e2e_mean "$e2e_work/dialog.png" "6x6+$1+$2"; }
size320= size640= size1024= bilinear= fullscreen=
defaults_shown() {
  e2e_settled_shot "$dialog" "$e2e_work/dialog.png" || return 1
  size320=$(radio 35 78)
  size640=$(radio 35 122)
  size1024=$(radio 35 168)
  bilinear=$(radio 172 114)
  fullscreen=$(radio 172 140)
  awk -v a="$size640" -v b="$size320" -v c="$size1024" 'BEGIN { exit !(a < b - 0.05 && a < c - 0.05) }' &&
    awk -v a="$bilinear" -v b="$fullscreen" 'BEGIN { exit !(a < b - 0.05) }'
}
e2e_wait defaults_shown ||
  e2e_fail "not the defaults: sizes 320, 640, 1024 $size320 $size640 $size1024; bilinear, full screen $bilinear $fullscreen"

# A click checks 320 x 240; a click on 640 x 480 then puts the default back.
# (The dialog's close box and Esc have a test of their own.)
# size_checked Y: the size button at that height has the dialog's one dark mark.
size_checked() {
  local shot="$e2e_work/sizes.png" at other
  e2e_settled_shot "$dialog" "$shot" || return 1
  at=$(e2e_mean "$shot" "6x6+35+$1")
  for other in 78 122 168; do
    [ "$other" = "$1" ] && continue
    awk -v a="$at" -v b="$(e2e_mean "$shot" "6x6+35+$other")" 'BEGIN { exit !(a < b - 0.05) }' || return 1
  done
}
xdotool mousemove --window "$dialog" 38 81 click 1
if ! e2e_wait size_checked 78; then
  e2e_fail "320 x 240 not checked by a click"
fi
xdotool mousemove --window "$dialog" 38 125 click 1
e2e_wait size_checked 122 || e2e_fail "640 x 480 not checked again by a click"

e2e_keys "$dialog" Return
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window after Enter"
xdotool search --name '^Quibo setup$' >/dev/null && e2e_fail "dialog still on screen with the game window"

e2e_wait_title "$game" "Quibo! You 0 : Robots 0 !" || e2e_fail "no score title"
# Windowed 640 x 480 centred on a 1024 x 768 desktop (less than twice the
# size), frame and all: the drawing area is what the frame leaves. It is
# fitted before the first tick, so it stands so once the first score is in the title.
outer=$(e2e_outer_geometry "$game")
[ "$outer" = "192,144 640x480" ] || e2e_fail "game window with its frame at $outer, not 192,144 640x480, at the first tick"
if [ "${E2E_WM:-}" = openbox ]; then
  # openbox's frame of a window that can be resized: 1 pixel at the sides,
  # a 20-pixel title bar and a 5-pixel handle at the bottom.
  client=$(e2e_window_geometry "$game")
  [ "$client" = "193,164 638x455" ] || e2e_fail "drawing area at $client, not 193,164 638x455"
  # The window is sized, maximised and closed as any other.
  actions=$(xprop -id "$game" _NET_WM_ALLOWED_ACTIONS)
  for action in CLOSE MOVE RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || e2e_fail "no $action: $actions"
  done
fi
# Standing still, the player lets robot 0 take the prize within a second.
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "robots' score did not reach the title"

# The game's icon.
icon=$(xprop -id "$game" _NET_WM_ICON)
grep -q 'Icon (32 x 32)' <<<"$icon" || e2e_fail "no 32 x 32 icon"

# With Alt held Esc is a system key, which types no command. Space, pressed
# until the caught player's new game puts the score back to 0, shows that the
# game has handled the key before it. (openbox takes Alt+Esc for itself.)
e2e_keys "$game" alt+Escape
new_game=
key_resets() { e2e_keys "$game" space && e2e_wait_for 1 e2e_title_is "$game" "Quibo! You 0 : Robots 0 !"; }
e2e_wait key_resets && new_game=1
[ -s "$e2e_work/rc" ] && e2e_fail "Alt+Esc ended the game"
[ -n "$new_game" ] || e2e_fail "Space after a capture did not start a new game"

e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"
echo PASS
