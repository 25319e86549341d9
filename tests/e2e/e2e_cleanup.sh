#!/usr/bin/env bash
# The end of a test that fails leaves nothing running: a test (of its own,
# run here) that fails while the game plays, a helper program and a
# window manager run beside it, ends with the failure, and afterwards none
# of its programs is left, its display last. And a program the test ends
# while it is still starting ends alone: the test's directory and display stay.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 320x240 --data
# Ended at once, the program's shell has not yet dropped the test's traps:
# none of the test's end may run there (its undo, which runs first, tells).
# A helper runs beside it, as a window watcher does.
timeout "$e2e_program_limit" sleep 1000 &
e2e_undo="touch $e2e_work/undone"
for _ in $(seq 20); do
  timeout "$e2e_program_limit" sleep 1000 &
  e2e_end "$!"
  # What bash says in the child ended this early is not the test's.
done 2>/dev/null
e2e_undo=
[ -d "$e2e_work/data" ] || e2e_fail "a program ended while starting took the test's directory away"
[ ! -e "$e2e_work/undone" ] || e2e_fail "a program ended while starting ran the test's end"
ps -p "$e2e_xvfb_pid" >/dev/null || e2e_fail "a program ended while starting ended the display"

child=$e2e_work/failing_test.sh
pids=$e2e_work/pids
cat >"$child" <<EOT || e2e_fail "cannot write the failing test"
source "$e2e_dir/e2e_lib.sh"
E2E_WM=openbox e2e_begin --display 800x600 --data
e2e_start_game "\$E2E_LINUX"
e2e_pass_dialog >/dev/null
timeout "\$e2e_program_limit" sleep 1000 &
echo "\$(e2e_game_process) \$! \$e2e_wm_pid \$e2e_xvfb_pid" >"$pids"
e2e_fail "planted failure"
EOT
rc=0
timeout "$e2e_program_limit" bash "$child" >"$e2e_work/child.out" 2>"$e2e_work/child.err" || rc=$?
[ "$rc" = 1 ] || e2e_fail "the failing test ended with $rc: $(cat "$e2e_work/child.err")"
grep -qx 'FAIL: planted failure' "$e2e_work/child.err" || e2e_fail "the failing test said: $(cat "$e2e_work/child.err")"
read -r game helper wm display <"$pids" || e2e_fail "the failing test did not get to its failure"
for pid in "$game" "$helper" "$wm" "$display"; do
  [ -n "$pid" ] || e2e_fail "the failing test did not name its programs: $(cat "$pids")"
  if ps -p "$pid" >/dev/null; then e2e_fail "process $pid is left running: $(ps -o pid,etime,args -p "$pid")"; fi
done
echo PASS
