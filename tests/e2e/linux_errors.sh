#!/usr/bin/env bash
# Every failure that ends the program says why: exit code 1, one line on
# stderr naming what failed and the reason, and where a display is up a box
# with the same text, on screen until it is dismissed and before the end.
source "$(dirname "$0")/e2e_lib.sh"

# said LINE: the game's output is exactly one line, and it is LINE: no other
# library has a word of its own to add.
said() {
  local lines
  lines=$(cat "$e2e_work/game.log")
  [ "$lines" = "$1" ] || { echo "said: $lines" >&2; echo "wanted: $1" >&2; return 1; }
}

# expect_box NAME LINE: the box is up over a still running program and
# painted; Return dismisses it and the program ends with code 1
# having said LINE.
expect_box() {
  local name=$1 line=$2 box
  box=$(e2e_error_box) || e2e_fail "$name: no box captioned \"Quibo error\""
  [ -s "$e2e_work/rc" ] && e2e_fail "$name: the program ended before its box was dismissed"
  grep -q 'Map State: IsViewable' <<<"$(xwininfo -id "$box")" || e2e_fail "$name: the box is not on screen"
  e2e_settled_shot "$box" "$e2e_work/box.png" || e2e_fail "$name: the box is not painted"
  e2e_keys "$box" Return
  rc=$(e2e_wait_exit) || e2e_fail "$name: no end after the box"
  [ "$rc" = 1 ] || e2e_fail "$name: exit code $rc"
  said "$line" || e2e_fail "$name: not the line wanted on stderr"
  ! e2e_error_box_id >/dev/null || e2e_fail "$name: the box stayed"
}

# restart: a fresh copy of the data and no exit code yet.
restart() {
  rm -rf "$e2e_work/data" "$e2e_work/rc"
  e2e_copy_data
}

e2e_begin --display 1024x768 E2E_LINUX E2E_DATA

# The installed launcher names the data folder; one that is gone is told
# before the dialog.
restart
QUIBO_DATA="$e2e_work/no such folder" e2e_start_game "$E2E_LINUX"
expect_box "data folder" "quibo: cannot enter the data folder $e2e_work/no such folder: No such file or directory"

# Model files, the first one read and the second: the file and the system's reason.
restart
rm "$e2e_work/data/robot.wrl"
e2e_start_game "$E2E_LINUX"
e2e_pass_dialog >/dev/null
expect_box "missing robot.wrl" "quibo: cannot open the model file robot.wrl in $e2e_work/data: No such file or directory"

restart
rm "$e2e_work/data/score.wrl"
ln -s score.wrl "$e2e_work/data/score.wrl"
e2e_start_game "$E2E_LINUX"
e2e_pass_dialog >/dev/null
expect_box "looping score.wrl" \
  "quibo: cannot open the model file score.wrl in $e2e_work/data: Too many levels of symbolic links"

# A display without GLX has no OpenGL window to give.
e2e_stop_display
e2e_start_display 1024x768 -extension GLX
restart
e2e_start_game "$E2E_LINUX"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog without GLX"
e2e_keys "$dialog" Return
expect_box "no GLX" "quibo: cannot create the 640 x 480 OpenGL game window on $DISPLAY: GLX is not supported"

# Without a display: the line alone.
e2e_stop_display
restart
rc=0
(cd "$e2e_work/data" && DISPLAY=:none timeout "$e2e_limit" "$E2E_LINUX" >"$e2e_work/game.log" 2>&1) || rc=$?
echo "$rc" >"$e2e_work/rc"
[ "$(cat "$e2e_work/rc")" = 1 ] || e2e_fail "exit code $(cat "$e2e_work/rc") without an X server"
said "quibo: cannot open the display :none: no X server answers there" || e2e_fail "no line without an X server"
restart
# Nor a Wayland compositor, whose library would say so where none is named.
rc=0
(cd "$e2e_work/data" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR timeout "$e2e_limit" "$E2E_LINUX" >"$e2e_work/game.log" 2>&1) || rc=$?
echo "$rc" >"$e2e_work/rc"
[ "$(cat "$e2e_work/rc")" = 1 ] || e2e_fail "exit code $(cat "$e2e_work/rc") without DISPLAY"
said "quibo: cannot open a display: DISPLAY is not set" || e2e_fail "no line without DISPLAY"
echo PASS
