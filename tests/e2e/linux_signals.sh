#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program within two seconds in every
# state: in the setup dialog and in an error box with 128 + the signal (the
# box's child process going with it), in play and under the results box as
# Esc does, with 0 and the demo closed and verifying.
source "$(dirname "$0")/e2e_lib.sh"

# game_process: the program's own pid (under the subshell and its time limit).
game_process() {
  local limit
  limit=$(pgrep -P "$e2e_game_pid") && pgrep -P "$limit"
}

# signal_ends NAME SIGNAL CODE: sends the signal to the program, which must
# be gone within two seconds with that exit code; says how long it took.
signal_ends() {
  local name=$1 signal=$2 code=$3 pid start took rc
  pid=$(game_process) || e2e_fail "$name: no program running"
  start=$(date +%s%N)
  kill "-$signal" "$pid"
  while kill -0 "$pid" 2>/dev/null; do
    took=$((($(date +%s%N) - start) / 1000000))
    [ "$took" -le 2000 ] || { cat "$e2e_work/game.log" >&2; e2e_fail "$name: still running 2 s after SIG$signal"; }
    sleep 0.01
  done
  took=$((($(date +%s%N) - start) / 1000000))
  rc=$(e2e_wait_exit) || e2e_fail "$name: no exit code"
  [ "$rc" = "$code" ] || { cat "$e2e_work/game.log" >&2; e2e_fail "$name: exit code $rc after SIG$signal, not $code"; }
  echo "$name SIG$signal: exit code $rc after $took ms"
}

# no_window_left NAME: the program's windows are all gone.
no_window_left() {
  e2e_wait_gone '^(Quibo|Game results)' || e2e_fail "$1: a window is left after the end"
  ! e2e_error_box_id >/dev/null || e2e_fail "$1: the error box stayed"
}

restart() {
  rm -rf "$e2e_work/data" "$e2e_work/rc"
  e2e_copy_data
}

e2e_begin --display 1024x768 E2E_LINUX E2E_DATA E2E_REPLAY
for entry in TERM:15 INT:2 HUP:1; do
  signal=${entry%:*}
  number=${entry#*:}

  # The setup dialog: no game is up yet.
  restart
  e2e_start_game "$E2E_LINUX"
  e2e_wait_window '^Quibo setup$' >/dev/null || e2e_fail "no setup dialog"
  signal_ends dialog "$signal" $((128 + number))
  no_window_left dialog

  # Play, recorded: the game closes as with the close box, and its demo ends
  # with the close and verifies.
  restart
  e2e_start_game "$E2E_LINUX" --record "$e2e_work/play.txt"
  game=$(e2e_pass_dialog)
  e2e_wait_title "$game" "Quibo! You 0 : Robots 0 !" || e2e_fail "play: no score title"
  signal_ends play "$signal" 0
  no_window_left play
  [ "$(tail -n 1 "$e2e_work/play.txt")" = close ] || e2e_fail "play: the demo does not end with the close"
  e2e_verifies "$e2e_work/play.txt" "play: the demo does not verify"

  # Under the results box of a full-screen game.
  restart
  e2e_start_game "$E2E_LINUX"
  game=$(e2e_pass_dialog_fullscreen) || exit 1
  e2e_results_box "$game" >/dev/null || e2e_fail "results: no results box after Space"
  signal_ends results "$signal" 0
  no_window_left results

  # The error box, before the dialog and over the game window: the box's
  # child process ends with the program.
  for where in folder model; do
    restart
    if [ "$where" = folder ]; then
      QUIBO_DATA="$e2e_work/no such folder" e2e_start_game "$E2E_LINUX"
    else
      rm "$e2e_work/data/robot.wrl"
      e2e_start_game "$E2E_LINUX"
      e2e_pass_dialog >/dev/null
    fi
    e2e_error_box >/dev/null || e2e_fail "$where error: no box"
    pid=$(game_process) || e2e_fail "$where error: no program running"
    children=$(pgrep -P "$pid") || e2e_fail "$where error: the box has no child process"
    signal_ends "$where error box" "$signal" $((128 + number))
    for child in $children; do
      e2e_wait sh -c "! kill -0 $child 2>/dev/null" || e2e_fail "$where error: the box's child $child lives on"
    done
    no_window_left "$where error"
  done
done
echo PASS
