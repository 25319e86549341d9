#!/usr/bin/env bash
# Esc ends the game with exit code 0 every time, on a machine kept busy (two
# busy loops for every core): many games at once, each on a display of its
# own, each started, played until its score title and ended by Esc, again
# and again. A timer beat still running as the window goes would end one
# with an X error and exit code 1 now and then.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_LINUX E2E_DATA
workers=4
runs=25

busy_pids=()
for _ in $(seq $((2 * $(nproc)))); do
  sh -c 'while :; do :; done' &
  busy_pids+=($!)
done
# The busy loops are the test's own programs: its end ends them with the rest.

# worker N: its runs on a display of its own, in $e2e_work/N; the first
# failure ends it with the report.
worker() {
  e2e_work=$e2e_work/$1
  mkdir -p "$e2e_work" || e2e_fail "no directory for worker $1"
  e2e_own_end
  e2e_start_display 1024x768
  e2e_copy_data
  for run in $(seq "$runs"); do
    e2e_start_game "$E2E_LINUX"
    game=$(e2e_pass_dialog)
    e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "worker $1, game $run: no play"
    e2e_keys "$game" Escape
    e2e_expect_exit 0 "worker $1, game $run: Esc"
  done
}

pids=()
for n in $(seq "$workers"); do
  (worker "$n") &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || { echo "FAIL: a game did not end well after Esc (above)" >&2; exit 1; }
echo "PASS: $((workers * runs)) games ended by Esc with exit code 0"
