#!/usr/bin/env bash
# A model file that cannot be opened ends the program with exit code 1: a
# missing one, a directory of that name, or one too large to be a model (a
# sparse file one byte past 256 MB).
source "$(dirname "$0")/wine_common.sh"
start_display 1024x768
stage_data
for kind in missing directory oversize; do
  rm -rf "$work/run/robot.wrl"
  case $kind in
  directory) mkdir "$work/run/robot.wrl" ;;
  oversize) printf '#VRML V1.0 ascii\n' >"$work/run/robot.wrl" && truncate -s $(((256 << 20) + 1)) "$work/run/robot.wrl" ;;
  esac
  start_game
  press_enter_on_dialog
  wait_game
  [ "$game_rc" = 1 ] || fail "exit code $game_rc with a $kind robot.wrl"
done
echo PASS
