#!/usr/bin/env bash
# The setup dialog on a 3840 x 2160 desktop whose X resources say Xft.dpi
# 192: centred on the screen, at least twice its 96-dpi size (414 x 289).
# Nothing is written under the player's home but the game's own settings
# folder: not after the dialog is opened and closed, not after a game.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 3840x2160 --data
export HOME=$e2e_work/home
export XDG_CONFIG_HOME=$HOME/.config
mkdir -p "$XDG_CONFIG_HOME" || e2e_fail "no home"
echo 'Xft.dpi: 192' | xrdb -merge || e2e_fail "cannot set Xft.dpi"
# home_files: every name under the home but the game's settings folder.
home_files() { (cd "$HOME" && find . -path ./.config/quibo -prune -o -print | sort); }
before=$(home_files)

e2e_start_game "$E2E_LINUX"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
read -r at size <<<"$(e2e_window_geometry "$dialog")"
x=${at%,*} y=${at#*,} w=${size%x*} h=${size#*x}
[ "$w" -ge 828 ] && [ "$h" -ge 578 ] || e2e_fail "the dialog is $size, not twice 414 x 289"
centre_x=$((x + w / 2)) centre_y=$((y + h / 2))
[ "$((centre_x - 1920))" -ge -1 ] && [ "$((centre_x - 1920))" -le 1 ] && [ "$((centre_y - 1080))" -ge -1 ] &&
  [ "$((centre_y - 1080))" -le 1 ] || e2e_fail "the dialog at $at $size is not centred on 1920,1080"
e2e_keys "$dialog" Escape
e2e_expect_exit 0 "Esc in the dialog"
[ "$(home_files)" = "$before" ] || e2e_fail "the dialog wrote under the home: $(diff <(echo "$before") <(home_files))"

e2e_start_game "$E2E_LINUX"
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no robots' score"
e2e_keys "$game" Escape
e2e_expect_exit 0 "Esc in the game"
[ "$(home_files)" = "$before" ] || e2e_fail "the game wrote under the home: $(diff <(echo "$before") <(home_files))"
[ -s "$XDG_CONFIG_HOME/quibo/settings" ] || e2e_fail "no settings after the game"
echo PASS
