#!/usr/bin/env bash
# A model file that cannot be opened ends the program with exit code 1: a
# missing one, a directory of that name, or one too large to be a model (a
# sparse file one byte past 256 MB).
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data
for kind in missing directory oversize; do
  rm -rf "$e2e_work/data/robot.wrl"
  case $kind in
  directory) mkdir "$e2e_work/data/robot.wrl" ;;
  oversize) printf '#VRML V1.0 ascii\n' >"$e2e_work/data/robot.wrl" && truncate -s $(((256 << 20) + 1)) "$e2e_work/data/robot.wrl" ;;
  esac
  e2e_wine_start
  e2e_wine_pass_dialog
  e2e_wine_wait
  [ "$e2e_game_rc" = 1 ] || e2e_fail "exit code $e2e_game_rc with a $kind robot.wrl"
done
echo PASS
