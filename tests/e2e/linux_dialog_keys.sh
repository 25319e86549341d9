#!/usr/bin/env bash
# The setup dialog from the keyboard alone, as a dialog behaves: the focus
# starts on the checked size, the arrows move through the sizes and check
# them, Tab and Shift+Tab go round the sizes, the bilinear box, the
# full-screen box and Start in the order they stand on the screen, and Space
# toggles a box or presses Start. The sizes so chosen are the game window's. Then the results
# box, centred on the game window; under a window manager ("openbox" as the
# fourth argument) with its caption in full.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data

# caption_pixels ID: how many pixels of caption text the window manager's
# title bar of the window shows, once painted (its icon and buttons left out).
caption_pixels() {
  local at size x y w shot="$e2e_work/caption.png"
  read -r at size <<<"$(e2e_window_geometry "$1")"
  x=${at%,*} y=${at#*,} w=${size%x*}
  e2e_settled_shot root "$shot" "$((w - 52))x18+$((x + 22))+$((y - 19))" || return 1
  convert "$shot" -colorspace gray -threshold 85% -format '%[fx:round(mean*w*h)]' info:
}
if [ "${E2E_WM:-}" = openbox ]; then
  # The same caption in a window wide enough for it, for comparison.
  xmessage -title "Game results" -geometry 400x60+300+300 "reference" &
  reference_pid=$!
  reference=$(e2e_wait_window '^Game results$') || e2e_fail "no reference window"
  viewable() { xwininfo -id "$reference" 2>/dev/null | grep -q IsViewable; }
  e2e_wait viewable || e2e_fail "reference window not shown"
  xdotool windowfocus --sync "$reference"
  caption_full=$(caption_pixels "$reference") || e2e_fail "no picture of the reference caption"
  kill "$reference_pid"
  e2e_wait_gone '^Game results$' || e2e_fail "reference window still there"
fi

# Windowed: an arrow from the start checks the size after 640 x 480, and
# Space before it changes nothing, so the focus was on the sizes. They wrap
# round at both ends.
e2e_start_game "$E2E_LINUX"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
e2e_wait_dialog_shows "$dialog" 0010010 || e2e_fail "not the defaults"
e2e_keys "$dialog" space Down
e2e_wait_dialog_shows "$dialog" 0001010 || e2e_fail "Space then Down did not check 800 x 600 alone"
e2e_keys "$dialog" Down Down
e2e_wait_dialog_shows "$dialog" 1000010 || e2e_fail "Down twice more did not wrap round to 320 x 240"
e2e_keys "$dialog" Left Up
e2e_wait_dialog_shows "$dialog" 0001010 || e2e_fail "Left and Up did not go back to 800 x 600"
e2e_keys "$dialog" Return
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window"
e2e_wait_geometry "$game" "112,84 800x600" e2e_outer_geometry || e2e_fail "the game window is not 800 x 600, centred"
e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"

# Full screen: Tab goes to the bilinear box, the full-screen box, the sound
# box and Start in turn, as they stand on the screen, then back to the checked
# size; Shift+Tab goes back to Start, which Space presses. From the defaults again: the first game's choice is not kept.
rm -f "$e2e_work/rc" "$XDG_CONFIG_HOME/quibo/settings"
e2e_start_game "$E2E_LINUX"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
e2e_wait_dialog_shows "$dialog" 0010010 || e2e_fail "not the defaults"
e2e_keys "$dialog" Tab space
e2e_wait_dialog_shows "$dialog" 0010000 || e2e_fail "Tab then Space did not uncheck the bilinear box"
e2e_keys "$dialog" Tab space
e2e_wait_dialog_shows "$dialog" 0010001 || e2e_fail "Tab then Space did not check the full-screen box"
e2e_keys "$dialog" Tab Tab Tab Up
e2e_wait_dialog_shows "$dialog" 0100001 || e2e_fail "three Tabs then Up did not check 400 x 300"
e2e_keys "$dialog" shift+Tab space
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window after Space on Start"
# The desktop's own full screen: the whole screen, whatever the size chosen.
e2e_wait_geometry "$game" "0,0 1024x768" e2e_outer_geometry || e2e_fail "full-screen window not at 0,0 1024x768"
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no robots' score"

box=$(e2e_results_box "$game") || e2e_fail "no \"Game results\" box after Space"
read -r box_at box_size <<<"$(e2e_window_geometry "$box")"
box_x=${box_at%,*} box_y=${box_at#*,} box_w=${box_size%x*} box_h=${box_size#*x}
[ "$((box_x + box_w / 2)),$((box_y + box_h / 2))" = "512,384" ] ||
  e2e_fail "results box at $box_at $box_size, not centred on the game window's 512,384"
if [ "${E2E_WM:-}" = openbox ]; then
  xdotool windowfocus --sync "$box"
  caption=$(caption_pixels "$box") || e2e_fail "no picture of the results box's caption"
  # A cut caption ("Ga... lts") has far fewer.
  awk -v c="$caption" -v f="$caption_full" 'BEGIN { exit !(f > 50 && c >= 0.95 * f && c <= 1.05 * f) }' ||
    e2e_fail "the results box's caption shows $caption pixels of text, the full caption $caption_full"
fi
e2e_keys "$box" Return
e2e_wait_gone '^Game results$' || e2e_fail "Enter did not dismiss the results box"
e2e_wait_title "$game" "Quibo! You 0 : Robots 0 !" || e2e_fail "no new game after the results box"

e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"
echo PASS
