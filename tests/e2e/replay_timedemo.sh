#!/usr/bin/env bash
# Timed demos in the replay tool, on its offscreen context: a short demo ends
# with 0 and one result line on stdout, its frames the demo's ticks, and at
# the log's end; a changed checkpoint ends with 1 and the message of
# --verify; a log that cannot be opened or written ends with 1 and says so;
# options that have no place beside it are refused. No time is looked at.
set -u
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/timedemo_lib.sh"
replay=$1
data=$2
bench_demo=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in out err; do [ -s "$work/$f" ] && sed "s/^/$f| /" "$work/$f" >&2; done
  exit 1
}
# run ARG...: the tool in the work folder; exit code in rc, stdout and stderr apart.
run() {
  rc=0
  (cd "$work" && timeout "$e2e_program_limit" "$replay" --data "$data" "$@" >"$work/out" 2>"$work/err") || rc=$?
}

demo=$work/short.txt
timedemo_cut "$bench_demo" 300 "$demo" || fail "the bench demo has no checkpoint at tick 300"
log=$work/log.txt
printf 'an earlier run\n' >"$log"

run --timedemo short.txt --timedemo-log log.txt
[ "$rc" = 0 ] || fail "the timed demo: exit code $rc"
[ "$(wc -l <"$work/out")" = 1 ] || fail "not one line"
[ -s "$work/err" ] && fail "the timed demo said something on stderr"
line=$(cat "$work/out")
frames=$(timedemo_frames "$line") || fail "no result line"
[ "$frames" = 300 ] || fail "$frames frames for a demo of 300 ticks"
[ "$(cat "$log")" = "$(printf 'an earlier run\n%s' "$line")" ] || fail "the log holds: $(cat "$log")"
echo "timed: $line"

at=$(timedemo_change "$demo" 200 "$work/changed.txt") || fail "no checkpoint 200 in the short demo"
cp "$log" "$work/log.before"
run --timedemo changed.txt --timedemo-log log.txt
[ "$rc" = 1 ] || fail "the changed demo: exit code $rc"
[ "$(cat "$work/err")" = "quibo-replay: changed.txt: line $at: the game differs from the checkpoint at tick 200" ] ||
  fail "the changed demo says: $(cat "$work/err")"
[ -s "$work/out" ] && fail "the changed demo gave a result"
cmp -s "$log" "$work/log.before" || fail "the failed run wrote the log"
run --verify changed.txt
[ "$rc" = 1 ] || fail "--verify of the changed demo: exit code $rc"
grep -q "^quibo-replay: line $at: the game differs from the checkpoint at tick 200\$" "$work/err" ||
  fail "--verify says: $(cat "$work/err")"

run --timedemo short.txt --timedemo-log none/log.txt
[ "$rc" = 1 ] || fail "a log in a missing folder: exit code $rc"
[ "$(cat "$work/err")" = "quibo-replay: cannot open the timedemo log none/log.txt: No such file or directory" ] ||
  fail "a log in a missing folder: $(cat "$work/err")"

head -c 8192 /dev/zero | tr '\0' x >"$log"
cp "$log" "$work/log.before"
rc=0
(cd "$work" && trap "" XFSZ && ulimit -f 8 &&
  exec timeout "$e2e_program_limit" "$replay" --data "$data" --timedemo short.txt --timedemo-log log.txt \
    >"$work/out" 2>"$work/err") || rc=$?
[ "$rc" = 1 ] || fail "a full log: exit code $rc"
[ "$(cat "$work/err")" = "quibo-replay: cannot write the timedemo log log.txt: File too large" ] ||
  fail "a full log: $(cat "$work/err")"
grep -qE "$timedemo_result" "$work/out" || fail "no result beside a full log"
cmp -s "$log" "$work/log.before" || fail "the full log was changed"

for args in "--timedemo short.txt --verify" "--timedemo short.txt --size 320x240" "--timedemo short.txt short.txt" \
  "--timedemo-log log.txt short.txt"; do
  # shellcheck disable=SC2086
  run $args
  [ "$rc" = 2 ] || fail "$args: exit code $rc"
  [ "$(wc -l <"$work/err")" -ge 1 ] && [ ! -s "$work/out" ] || fail "$args: no reason said"
done
echo PASS
