#!/usr/bin/env bash
# The setup dialog with its controls and defaults, then play with the score in
# the title, and Esc ending the program with exit code 0.
set -u
source "$(dirname "$0")/linux_lib.sh"
program=$1
data=$2
close_window=$3

e2e_start_display 1024x768
e2e_copy_data "$data"
e2e_start_game "$program"

dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no window captioned \"Quibo setup\""
geometry=$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x","y" "w"x"h}')
# 117, 10 and 276 x 178 dialog units; the toolkit keeps 20 pixels clear above
# a window for its title bar, so its top is at 20 rather than 16.
[ "$geometry" = "176,20 414x289" ] || e2e_fail "dialog at $geometry"

e2e_shot "$dialog" "$e2e_work/dialog.png"
# The controls show the defaults: 640 x 480 chosen, bilinear on, full screen off.
# A checked radio or box has a dark mark in it, so its area is darker.
radio() { e2e_mean "$e2e_work/dialog.png" "6x6+$1+$2"; }
size320=$(radio 35 78)
size640=$(radio 35 122)
size1024=$(radio 35 168)
bilinear=$(radio 172 114)
fullscreen=$(radio 172 140)
awk -v a="$size640" -v b="$size320" -v c="$size1024" 'BEGIN { exit !(a < b - 0.05 && a < c - 0.05) }' ||
    e2e_fail "640 x 480 not the one checked size ($size320 $size640 $size1024)"
awk -v a="$bilinear" -v b="$fullscreen" 'BEGIN { exit !(a < b - 0.05) }' ||
    e2e_fail "bilinear box not checked or full-screen box checked ($bilinear $fullscreen)"

# Esc and the close box leave the dialog open.
e2e_keys "$dialog" Escape
"$close_window" "$dialog"
sleep 0.5
xdotool search --name '^Quibo setup$' >/dev/null || e2e_fail "dialog closed without Start"

e2e_keys "$dialog" Return
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window after Enter"
xdotool search --name '^Quibo setup$' >/dev/null && e2e_fail "dialog still on screen with the game window"

e2e_wait_title "$game" "Quibo! You 0 : Robots 0 !" || e2e_fail "no score title"
# Standing still, the player lets robot 0 take the prize within a second.
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "robots' score did not reach the title"

# Windowed 640 x 480 centred on a 1024 x 768 desktop, with the game's icon.
geometry=$(xwininfo -id "$game" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x","y" "w"x"h}')
[ "$geometry" = "192,144 640x480" ] || e2e_fail "game window at $geometry"
icon=$(xprop -id "$game" _NET_WM_ICON)
grep -q 'Icon (32 x 32)' <<<"$icon" || e2e_fail "no 32 x 32 icon"

# With Alt held Esc is a system key, which types no command.
e2e_keys "$game" alt+Escape
sleep 0.5
[ -s "$e2e_work/rc" ] && e2e_fail "Alt+Esc ended the game"

e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"
echo PASS
