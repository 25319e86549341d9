#!/usr/bin/env bash
# The end of a test that fails leaves nothing running: a test (of its own,
# run here) that fails while the game plays, a helper program and a
# window manager run beside it, ends with the failure, and afterwards none
# of its programs is left, its display last.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --data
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
