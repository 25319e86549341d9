#!/usr/bin/env bash
# Timed demos in the Windows program under Wine: a short demo plays without
# the dialog and shows one result line in a box "Quibo timedemo", its frames
# the demo's ticks, also at the end of the log, and ends with 0; a changed
# checkpoint ends it with 1 and the box of --playdemo; a log that cannot be
# opened ends it with 1 before the game, said in a box. No time is looked at.
# (A log that cannot be written once open is the Linux test's: Wine gives no
# file-size limit or full disk of its own to a test.)
source "$(dirname "$0")/wine_common.sh"
source "$(dirname "$0")/timedemo_lib.sh"
: "${QUIBO_BENCH_DEMO:?}"
start_display 1024x768
stage_data
timedemo_cut "$QUIBO_BENCH_DEMO" 300 "$work/run/short.txt" || fail "the bench demo has no checkpoint at tick 300"
printf 'an earlier run\r\n' >"$work/run/log.txt"

# box_text TITLE: the text of the box so titled, once it lists it (a box just
# shown may not list its controls yet).
box_text() {
  local said=
  wait_window "$1" >/dev/null
  listed() { said=$(probe controls "$1" | sed -n 's/.* text="\(..*\)"$/\1/p' | grep -vx OK | head -n 1); [ -n "$said" ]; }
  e2e_wait listed "$1" || fail "the box \"$1\" shows no text"
  echo "$said"
}

# --- The whole demo, timed: the line in its box, and at the log's end before the box.
start_game --timedemo short.txt --timedemo-log log.txt
line=$(box_text "Quibo timedemo")
frames=$(timedemo_frames "$line") || fail "the box says: $line"
[ "$frames" = 300 ] || fail "$frames frames for a demo of 300 ticks"
[ "$(tr -d '\r' <"$work/run/log.txt")" = "$(printf 'an earlier run\n%s' "$line")" ] ||
  fail "the log holds: $(cat "$work/run/log.txt")"
xdotool search --onlyvisible --name '^Quibo setup$' >/dev/null 2>&1 && fail "the setup dialog is up"
press_until_gone Return "Quibo timedemo"
wait_game
[ "$game_rc" = 0 ] || fail "the timed demo gave exit code $game_rc"
echo "timed: $line"

# --- A checkpoint the game does not meet: the box of --playdemo, exit code 1, no result.
at=$(timedemo_change "$work/run/short.txt" 200 "$work/run/changed.txt") || fail "no checkpoint 200 in the short demo"
cp "$work/run/log.txt" "$work/log.before"
wait_no_game_window
start_game --timedemo changed.txt --timedemo-log log.txt
says=$(box_text "Quibo demo")
[ "$says" = "changed.txt: line $at: the game differs from the checkpoint at tick 200" ] || fail "the box says: $says"
press_until_gone Return "Quibo demo"
wait_game
[ "$game_rc" = 1 ] || fail "the changed demo gave exit code $game_rc"
cmp -s "$work/run/log.txt" "$work/log.before" || fail "the failed run wrote the log"
xdotool search --onlyvisible --name '^Quibo timedemo$' >/dev/null 2>&1 && fail "a result for the changed demo"

# --- Logs that cannot be opened: a missing folder, a folder, a device; before the game, with 1.
mkdir "$work/run/logs"
for case in "none\\log.txt|No such file or directory" "logs|not a regular file" "NUL|not a regular file"; do
  name=${case%|*}
  wait_no_game_window
  start_game --timedemo short.txt --timedemo-log "$name"
  says=$(box_text "Quibo demo")
  [ "$says" = "cannot open the timedemo log $name: ${case#*|}" ] || fail "a log $name: the box says $says"
  press_until_gone Return "Quibo demo"
  wait_game
  [ "$game_rc" = 1 ] || fail "a log $name: exit code $game_rc"
done
echo PASS
