#!/usr/bin/env bash
# Missing files: a model ends the program with exit code 1, an image does not
# stop it. Without a display there is no window: exit code 1 before any asset is read.
set -u
source "$(dirname "$0")/linux_lib.sh"
program=$1
data=$2

e2e_start_display 1024x768

e2e_copy_data "$data"
rm "$e2e_work/data/robot.wrl"
e2e_start_game "$program"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
e2e_keys "$dialog" Return
# The box that says why comes first.
box=$(e2e_error_box) || e2e_fail "no box without robot.wrl"
e2e_keys "$box" Return
rc=$(e2e_wait_exit) || e2e_fail "no end without robot.wrl"
[ "$rc" = 1 ] || e2e_fail "exit code $rc without robot.wrl"
rm -rf "$e2e_work/data" "$e2e_work/rc"

e2e_copy_data "$data"
rm "$e2e_work/data/floor.bmp"
e2e_start_game "$program"
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no play without floor.bmp"
e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game without floor.bmp"
[ "$rc" = 0 ] || e2e_fail "exit code $rc without floor.bmp"
rm -rf "$e2e_work/data" "$e2e_work/rc"

# A floor.bmp that is a pipe nobody writes blocks whoever opens it, so an
# early end within the time limit shows that no image was opened.
e2e_copy_data "$data"
rm "$e2e_work/data/floor.bmp"
mkfifo "$e2e_work/data/floor.bmp"
(cd "$e2e_work/data" && DISPLAY=:none timeout 20 "$program" >/dev/null 2>&1; echo $? >"$e2e_work/rc")
rc=$(cat "$e2e_work/rc")
[ "$rc" = 1 ] || e2e_fail "exit code $rc without a display (124: an image was opened)"
echo PASS
