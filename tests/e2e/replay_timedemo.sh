#!/usr/bin/env bash
# Timed demos in the replay tool, on its offscreen context: a short demo ends
# with 0 and one result line on stdout, its frames the demo's ticks, and at
# the log's end; a changed checkpoint ends with 1 and the message of
# --verify; a log that cannot be opened or written ends with 1 and says so;
# options that have no place beside it are refused. No time is looked at.
#   E2E_TIMEDEMO   the bench's demo, which the short one is cut from
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_REPLAY E2E_DATA E2E_TIMEDEMO

# run ARG...: the tool in the work folder; exit code in rc, stdout and stderr apart.
run() {
  rc=0
  (cd "$e2e_work" && timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$E2E_DATA" "$@" \
    >"$e2e_work/out" 2>"$e2e_work/err") || rc=$?
}
said() { echo "stdout: $(cat "$e2e_work/out"); stderr: $(cat "$e2e_work/err")"; }

e2e_timedemo_cut 300 "$e2e_work/short.txt" || e2e_fail "the bench demo has no checkpoint at tick 300"
log=$e2e_work/log.txt
printf 'an earlier run\n' >"$log"

run --timedemo short.txt --timedemo-log log.txt
[ "$rc" = 0 ] || e2e_fail "the timed demo: exit code $rc; $(said)"
[ "$(wc -l <"$e2e_work/out")" = 1 ] && [ ! -s "$e2e_work/err" ] || e2e_fail "not one line: $(said)"
e2e_timedemo_timed "$(cat "$e2e_work/out")" 300 "$log"

at=$(e2e_timedemo_change "$e2e_work/short.txt" 200 "$e2e_work/changed.txt") || e2e_fail "no checkpoint 200 in the short demo"
cp "$log" "$e2e_work/log.before"
run --timedemo changed.txt --timedemo-log log.txt
[ "$rc" = 1 ] || e2e_fail "the changed demo: exit code $rc; $(said)"
[ "$(cat "$e2e_work/err")" = "quibo-replay: changed.txt: line $at: the game differs from the checkpoint at tick 200" ] &&
  [ ! -s "$e2e_work/out" ] || e2e_fail "the changed demo: $(said)"
cmp -s "$log" "$e2e_work/log.before" || e2e_fail "the failed run wrote the log"
run --verify changed.txt
[ "$rc" = 1 ] || e2e_fail "--verify of the changed demo: exit code $rc"
grep -q "^quibo-replay: line $at: the game differs from the checkpoint at tick 200\$" "$e2e_work/err" ||
  e2e_fail "--verify says: $(cat "$e2e_work/err")"

run --timedemo short.txt --timedemo-log none/log.txt
[ "$rc" = 1 ] || e2e_fail "a log in a missing folder: exit code $rc"
[ "$(cat "$e2e_work/err")" = "quibo-replay: cannot open the timedemo log none/log.txt: No such file or directory" ] ||
  e2e_fail "a log in a missing folder: $(said)"

# A log that cannot be written: its file-size limit is what it holds already.
head -c 8192 /dev/zero | tr '\0' x >"$log"
cp "$log" "$e2e_work/log.before"
rc=0
(cd "$e2e_work" && trap "" XFSZ && ulimit -f 8 &&
  exec timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$E2E_DATA" --timedemo short.txt --timedemo-log log.txt \
    >"$e2e_work/out" 2>"$e2e_work/err") || rc=$?
[ "$rc" = 1 ] || e2e_fail "a full log: exit code $rc; $(said)"
[ "$(cat "$e2e_work/err")" = "quibo-replay: cannot write the timedemo log log.txt: File too large" ] ||
  e2e_fail "a full log: $(said)"
grep -qE "$demos_result_line" "$e2e_work/out" || e2e_fail "no result beside a full log: $(said)"
cmp -s "$log" "$e2e_work/log.before" || e2e_fail "the full log was changed"

for args in "--timedemo short.txt --verify" "--timedemo short.txt --size 320x240" "--timedemo short.txt short.txt" \
  "--timedemo-log log.txt short.txt"; do
  # shellcheck disable=SC2086
  run $args
  [ "$rc" = 2 ] && [ -s "$e2e_work/err" ] && [ ! -s "$e2e_work/out" ] || e2e_fail "$args: exit code $rc; $(said)"
done
echo PASS
