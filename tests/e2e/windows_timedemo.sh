#!/usr/bin/env bash
# Timed demos in the Windows program under Wine: a short demo plays without
# the dialog and shows one result line in a box "Quibo timedemo", its frames
# the demo's ticks, also at the end of the log, and ends with 0; a changed
# checkpoint ends it with 1 and the box of --playdemo; a log that cannot be
# opened, or is a demo, ends it with 1 before the game, said in a box. No time
# is looked at.
# (A log that cannot be written once open is the Linux test's: Wine gives a
# test no full disk or file-size limit of its own.)
#   E2E_TIMEDEMO   the bench's demo, which the short one is cut from
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data E2E_TIMEDEMO

run=$e2e_work/data
e2e_timedemo_cut 300 "$run/short.txt" || e2e_fail "the bench demo has no checkpoint at tick 300"
printf 'an earlier run\r\n' >"$run/log.txt"

# box_text TITLE: the text of the box so titled, once it lists it (a box just
# shown may not list its controls yet).
box_text() {
  local said=
  e2e_wine_window "$1" >/dev/null
  listed() { said=$(e2e_probe controls "$1" | sed -n 's/.* text="\(..*\)"$/\1/p' | grep -vx OK | head -n 1); [ -n "$said" ]; }
  e2e_wait listed "$1" || e2e_fail "the box \"$1\" shows no text"
  echo "$said"
}

# --- The whole demo, timed: the line in its box, and at the log's end before the box.
e2e_wine_start --timedemo short.txt --timedemo-log log.txt
line=$(box_text "Quibo timedemo")
frames=$(demos_frames "$line") || e2e_fail "the box says: $line"
[ "$frames" = 300 ] || e2e_fail "$frames frames for a demo of 300 ticks"
[ "$(tr -d '\r' <"$run/log.txt")" = "$(printf 'an earlier run\n%s' "$line")" ] ||
  e2e_fail "the log holds: $(cat "$run/log.txt")"
! xdotool search --onlyvisible --name '^Quibo setup$' >/dev/null 2>&1 || e2e_fail "the setup dialog is up"
e2e_wine_press_until_gone Return "Quibo timedemo"
e2e_wine_wait
[ "$e2e_game_rc" = 0 ] || e2e_fail "the timed demo gave exit code $e2e_game_rc"
echo "timed: $line"

# --- A checkpoint the game does not meet: the box of --playdemo, exit code 1, no result.
at=$(e2e_timedemo_change "$run/short.txt" 200 "$run/changed.txt") || e2e_fail "no checkpoint 200 in the short demo"
cp "$run/log.txt" "$e2e_work/log.before"
e2e_wine_no_game_window
e2e_wine_start --timedemo changed.txt --timedemo-log log.txt
says=$(box_text "Quibo demo")
[ "$says" = "changed.txt: line $at: the game differs from the checkpoint at tick 200" ] || e2e_fail "the box says: $says"
e2e_wine_press_until_gone Return "Quibo demo"
e2e_wine_wait
[ "$e2e_game_rc" = 1 ] || e2e_fail "the changed demo gave exit code $e2e_game_rc"
cmp -s "$run/log.txt" "$e2e_work/log.before" || e2e_fail "the failed run wrote the log"

# --- Logs that cannot be opened: a missing folder, a folder, a device, a
# demo; before the game, with 1, the demo left whole.
mkdir "$run/logs"
cp "$run/short.txt" "$e2e_work/short.before"
for case in "none\\log.txt|No such file or directory" "logs|not a regular file" \
  "NUL|not a regular file: a name Windows keeps for a device" "short.txt|it is a demo, which the line would spoil"; do
  name=${case%|*}
  e2e_wine_no_game_window
  e2e_wine_refused 1 "cannot open the timedemo log $name: ${case#*|}\"" --timedemo short.txt --timedemo-log "$name"
done
cmp -s "$run/short.txt" "$e2e_work/short.before" || e2e_fail "the demo taken for a log was changed"
echo PASS
