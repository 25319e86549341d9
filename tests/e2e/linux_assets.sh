#!/usr/bin/env bash
# Missing files: a model ends the program with exit code 1, an image does not
# stop it. A pipe, a directory or a file too large stands for a missing one.
# Without a display there is no window: exit code 1 before any asset is read.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 E2E_DATA E2E_LINUX

# stand_in FILE KIND: takes the data copy's FILE away (missing) or replaces it
# with a pipe nobody writes (which holds whoever opens it), a directory, or a
# sparse oversize file: a model one byte past 256 MB, an image of 4 x 178956971
# pixels (2 GiB).
stand_in() {
  local path="$e2e_work/data/$1"
  rm -f "$path"
  case $2 in
  missing) ;;
  fifo) mkfifo "$path" ;;
  directory) mkdir "$path" ;;
  oversize)
    case $1 in
    *.wrl) printf '#VRML V1.0 ascii\n' >"$path" && truncate -s $(((256 << 20) + 1)) "$path" ;;
    *.bmp)
      { printf 'BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x04\0\0\0\xab\xaa\xaa\x0a\x01\0\x18\0' &&
        head -c 24 /dev/zero; } >"$path" && truncate -s $((54 + 12 * 178956971)) "$path" ;;
    esac ;;
  esac || e2e_fail "cannot make $1 a $2"
}

for kind in missing fifo directory oversize; do
  e2e_copy_data
  stand_in robot.wrl "$kind"
  e2e_start_game "$E2E_LINUX"
  dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog ($kind robot.wrl)"
  e2e_keys "$dialog" Return
  box=$(e2e_error_box) || e2e_fail "no box with a $kind robot.wrl"
  e2e_keys "$box" Return
  rc=$(e2e_wait_exit) || e2e_fail "no end with a $kind robot.wrl"
  [ "$rc" = 1 ] || e2e_fail "exit code $rc with a $kind robot.wrl"
  case $kind in
  fifo | directory) why="not a regular file" ;;
  oversize) why="larger than 256 MB" ;;
  *) why= ;;
  esac
  [ -z "$why" ] || grep -q "robot.wrl in .*: $why\$" "$e2e_work/game.log" ||
    e2e_fail "not said why: $(cat "$e2e_work/game.log")"
  rm -rf "$e2e_work/data" "$e2e_work/rc"

  e2e_copy_data
  stand_in floor.bmp "$kind"
  e2e_start_game "$E2E_LINUX"
  game=$(e2e_pass_dialog)
  e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no play with a $kind floor.bmp"
  e2e_keys "$game" Escape
  rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game with a $kind floor.bmp"
  [ "$rc" = 0 ] || e2e_fail "exit code $rc with a $kind floor.bmp"
  rm -rf "$e2e_work/data" "$e2e_work/rc"
done

# A floor.bmp that is a pipe nobody writes blocks whoever opens it, so an
# early end within the time limit shows that no image was opened.
e2e_copy_data
rm "$e2e_work/data/floor.bmp"
mkfifo "$e2e_work/data/floor.bmp"
rc=0
(cd "$e2e_work/data" && DISPLAY=:none timeout "$e2e_limit" "$E2E_LINUX" >/dev/null 2>&1) || rc=$?
[ "$rc" = 1 ] || e2e_fail "exit code $rc without a display (124: an image was opened)"
echo PASS
