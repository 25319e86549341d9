#!/usr/bin/env bash
# The close box ends the program with exit code 0 and takes the window away,
# under the results box too. With "openbox" as the fourth argument, the close
# box of that window manager's frame is clicked.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data E2E_CLOSE_WINDOW
e2e_start_game "$E2E_LINUX"
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 0 !" || e2e_fail "no score title"
if [ "${E2E_WM:-}" = openbox ]; then
  # The close box is the last button of the title bar, 10 pixels in from
  # the frame's right edge and 9 down from its top.
  # Clicked again if the game goes on: a click while the window manager
  # is still placing the frame lands beside the button.
  click_closes() {
    local at size
    read -r at size <<<"$(e2e_outer_geometry "$game")"
    xdotool mousemove $((${at%,*} + ${size%x*} - 10)) $((${at#*,} + 9)) click 1
    e2e_wait_for 3 test -s "$e2e_work/rc"
  }
  e2e_wait click_closes
else
  "$E2E_CLOSE_WINDOW" "$game" || e2e_fail "close request not sent"
fi
rc=$(e2e_wait_exit) || e2e_fail "the close box did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after the close box"
e2e_wait_gone '^Quibo' || e2e_fail "a window is left after the end"

# A close request while the results box of a full-screen game is up ends the
# game as well, and takes the box with it.
rm -f "$e2e_work/rc"
e2e_start_game "$E2E_LINUX"
game=$(e2e_pass_dialog_fullscreen) || exit 1
e2e_results_box "$game" >/dev/null || e2e_fail "no results box after Space"
"$E2E_CLOSE_WINDOW" "$game" || e2e_fail "close request not sent"
rc=$(e2e_wait_exit) || e2e_fail "the close box did not end the game under the results box"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after the close box under the results box"
e2e_wait_gone '^(Quibo|Game results)' || e2e_fail "a window is left after the end"
echo PASS
