#!/usr/bin/env bash
# The setup dialog's close box and Esc end the program with exit code 0: no
# game is played and no window is made after them. A demo being recorded is
# not made: the file is left as it was. With E2E_WM=openbox, under that
# window manager, whose close box is clicked.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data E2E_CLOSE_WINDOW

# watch_windows: every window made on the screen from now on, as the X
# server tells it, in windows.log a line at a time; returns once the watcher
# listens (it has seen a marker window made), so it starts before the dialog.
# The log is emptied here, not by the watcher's own start, which may come
# late: the last watch's lines would pass for this one's.
watch_windows() {
  : >"$e2e_work/windows.log" || e2e_fail "cannot empty the window log"
  stdbuf -oL xev -root -event substructure >>"$e2e_work/windows.log" 2>&1 &
  xev_pid=$!
  marked() {
    xmessage -title 'window watch marker' marker &
    local marker=$!
    e2e_wait_for 2 grep -aq '^CreateNotify' "$e2e_work/windows.log"
    local seen=$?
    e2e_end "$marker"
    return "$seen"
  }
  e2e_wait marked || e2e_fail "the window watcher does not listen: $(cat "$e2e_work/windows.log")"
  e2e_wait_gone '^window watch marker$' || e2e_fail "the marker window stays"
}

# close_by HOW: closes the dialog by Esc or its close box once it is up;
# fails if a window is made after that.
close_by() {
  local dialog made
  dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
  # Shown with its controls, so it takes keys and clicks.
  e2e_wait_dialog_shows "$dialog" 0010010 || e2e_fail "the dialog does not show the defaults"
  made=$(grep -ac '^CreateNotify' "$e2e_work/windows.log")
  case $1 in
  Escape) e2e_keys "$dialog" Escape ;;
  box)
    if [ "${E2E_WM:-}" = openbox ]; then
      # The frame's last title-bar button, 10 pixels in from its right edge and 9 down.
      read -r at size <<<"$(e2e_outer_geometry "$dialog")"
      xdotool mousemove $((${at%,*} + ${size%x*} - 10)) $((${at#*,} + 9)) click 1
    else
      "$E2E_CLOSE_WINDOW" "$dialog" || e2e_fail "close request not sent"
    fi ;;
  esac
  e2e_expect_exit 0 "the dialog closed by $1"
  e2e_wait_gone '^Quibo' || e2e_fail "a window is left after the dialog closed by $1"
  e2e_end "$xev_pid"
  [ "$(grep -ac '^CreateNotify' "$e2e_work/windows.log")" = "$made" ] ||
    e2e_fail "a window was made after the dialog closed by $1: $(grep -a -A1 '^CreateNotify' "$e2e_work/windows.log" | tail -n 4)"
}

watch_windows
e2e_start_game "$E2E_LINUX"
close_by Escape
[ -s "$e2e_work/game.log" ] && e2e_fail "the closed dialog said: $(cat "$e2e_work/game.log")"

# No game, no demo: an older demo is left as it was, no file is made where
# there was none, and nothing is left beside it.
for before in demo none; do
  e2e_target_make "$before"
  watch_windows
  e2e_start_game "$E2E_LINUX" --record "$e2e_target"
  close_by box
  e2e_target_unchanged "the dialog closed while recording over $before"
  [ ! -e "$e2e_target.recording" ] || e2e_fail "the recording is left beside the file ($before)"
done
echo PASS
