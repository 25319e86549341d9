#!/usr/bin/env bash
# Timed demos in the Linux program: a short demo plays without the dialog and
# ends with 0 and one result line, its frames the demo's ticks, on stdout and
# at the end of the log; a changed checkpoint ends it with 1 and the message
# of --playdemo; a log that cannot be opened or written, or a stdout that
# cannot be, ends it with 1 and says so. No time is looked at.
#   E2E_TIMEDEMO   the bench's demo, which the short one is cut from
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --display 1024x768 --data E2E_TIMEDEMO

demo=$e2e_work/short.txt
e2e_timedemo_cut 300 "$demo" || e2e_fail "the bench demo has no checkpoint at tick 300"
log=$e2e_work/log.txt
printf 'an earlier run\n' >"$log"

# --- The whole demo, timed: one line, on stdout and at the log's end.
e2e_start_game "$E2E_LINUX" --timedemo "$demo" --timedemo-log "$log"
e2e_expect_exit 0 "the timed demo"
[ "$(wc -l <"$e2e_work/game.log")" = 1 ] || e2e_fail "not one line: $(cat "$e2e_work/game.log")"
e2e_timedemo_timed "$(cat "$e2e_work/game.log")" 300 "$log"

# --- A checkpoint the game does not meet: as --playdemo says it, exit code 1, no result.
at=$(e2e_timedemo_change "$demo" 200 "$e2e_work/changed.txt") || e2e_fail "no checkpoint 200 in the short demo"
cp "$log" "$e2e_work/log.before"
e2e_start_game "$E2E_LINUX" --timedemo "$e2e_work/changed.txt" --timedemo-log "$log"
e2e_expect_exit 1 "the changed demo"
[ "$(cat "$e2e_work/game.log")" = "quibo: $e2e_work/changed.txt: line $at: the game differs from the checkpoint at tick 200" ] ||
  e2e_fail "the changed demo says: $(cat "$e2e_work/game.log")"
cmp -s "$log" "$e2e_work/log.before" || e2e_fail "the failed run wrote the log: $(cat "$log")"
e2e_start_game "$E2E_LINUX" --playdemo "$e2e_work/changed.txt"
e2e_expect_exit 1 "the changed demo played"
grep -q ": line $at: the game differs from the checkpoint at tick 200\$" "$e2e_work/game.log" ||
  e2e_fail "--playdemo says: $(cat "$e2e_work/game.log")"

# --- A log that cannot be opened: before the game, with 1.
e2e_start_game "$E2E_LINUX" --timedemo "$demo" --timedemo-log "$e2e_work/none/log.txt"
e2e_expect_exit 1 "a log in a missing folder"
[ "$(cat "$e2e_work/game.log")" = "quibo: cannot open the timedemo log $e2e_work/none/log.txt: No such file or directory" ] ||
  e2e_fail "a log in a missing folder: $(cat "$e2e_work/game.log")"

# --- A log that cannot be written: its file-size limit is what it holds
# already, as on a full disk. The result is still told; the log is left as it was.
head -c 8192 /dev/zero | tr '\0' x >"$log"
cp "$log" "$e2e_work/log.before"
e2e_start_game bash -c 'trap "" XFSZ; ulimit -f 8; exec "$@"' bash "$E2E_LINUX" --timedemo "$demo" --timedemo-log "$log"
e2e_expect_exit 1 "a full log"
grep -qxF "quibo: cannot write the timedemo log $log: File too large" "$e2e_work/game.log" ||
  e2e_fail "a full log: $(cat "$e2e_work/game.log")"
grep -qE "$demos_result_line" "$e2e_work/game.log" || e2e_fail "no result beside a full log: $(cat "$e2e_work/game.log")"
cmp -s "$log" "$e2e_work/log.before" || e2e_fail "the full log was changed"

# --- A stdout that cannot be written.
e2e_start_game bash -c 'exec "$@" >/dev/full' bash "$E2E_LINUX" --timedemo "$demo"
e2e_expect_exit 1 "a full stdout"
[ "$(cat "$e2e_work/game.log")" = "quibo: cannot write the timedemo result: No space left on device" ] ||
  e2e_fail "a full stdout: $(cat "$e2e_work/game.log")"
echo PASS
