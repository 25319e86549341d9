#!/usr/bin/env bash
# Demos in the Linux program: a live game with real keys recorded, verified
# by the replay tool (so the live prize places and flicker are the replay's)
# and played back by the program itself; a changed demo fails at the tick it
# first differs; a kill loses at most the last moments; bad demo files and
# options stop the program with one line before the game.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data E2E_REPLAY
# wait_exit: the game's exit code once it has ended; a demo plays as long as it was recorded.
wait_exit() { e2e_wait test -s "$e2e_work/rc" && cat "$e2e_work/rc"; }

# --- Options and files the program refuses, before any window.
run_refused() {
  e2e_start_game "$E2E_LINUX" "$@"
  wait_exit
}
mkdir -p "$e2e_work/bad"
printf 'tick 5\n' >"$e2e_work/bad/script.txt"
printf '# quibo demo version 2\n' >"$e2e_work/bad/newer.txt"
printf '# quibo demo version 1\n# size 640x480\n# filter nearest\n# fullscreen 0\ntick\njump\n' >"$e2e_work/bad/token.txt"
printf '# quibo demo version 1\n# size 640x480\n# filter nearest\n# fullscreen 0\ndown x\n' >"$e2e_work/bad/garbled.txt"
printf '# quibo demo version 1\n# size 640x480\n# filter nearest\n# fullscreen 0\ntick 100\n# checkp' >"$e2e_work/bad/cut.txt"
while IFS='|' read -r want says args; do
  # shellcheck disable=SC2086
  rc=$(run_refused $args) || e2e_fail "$args: still running"
  [ "$rc" = "$want" ] || e2e_fail "$args: exit code $rc, not $want"
  [ "$(wc -l <"$e2e_work/game.log")" = 1 ] || e2e_fail "$args: not one line: $(cat "$e2e_work/game.log")"
  grep -qF "quibo: $says" "$e2e_work/game.log" || e2e_fail "$args: says $(cat "$e2e_work/game.log")"
done <<EOT
2|$e2e_work/bad/script.txt: line 1: not a demo|--playdemo $e2e_work/bad/script.txt
2|$e2e_work/bad/newer.txt: line 1: demo format version 2 is newer|--playdemo $e2e_work/bad/newer.txt
2|$e2e_work/bad/token.txt: line 6: unknown token 'jump'|--playdemo $e2e_work/bad/token.txt
2|$e2e_work/bad/garbled.txt: line 5: 'down' needs one code|--playdemo $e2e_work/bad/garbled.txt
2|$e2e_work/bad/cut.txt: line 6: the line is cut off|--playdemo $e2e_work/bad/cut.txt
2|cannot read demo file $e2e_work/bad/none.txt: No such file|--playdemo $e2e_work/bad/none.txt
2|--record and --playdemo cannot be used together|--record a.txt --playdemo b.txt
1|cannot create demo file $e2e_work/none/demo.txt: No such file|--record $e2e_work/none/demo.txt
EOT
[ -e "$e2e_work/data/a.txt" ] && e2e_fail "a refused run made a file"

# --- A live game, recorded.
demo=$e2e_work/live.txt
e2e_start_game "$E2E_LINUX" --record "$demo"
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no robots' score"
xdotool windowfocus --sync "$game"
# The hunter is on the player within half a second: the turn sees the capture.
e2e_hold Right 0.8
# Space starts a new game once the player is caught; the title then shows
# the scores reset.
space_resets() { e2e_keys "$game" space && e2e_wait_for 1 e2e_title_is "$game" "Quibo! You 0 : Robots 0 !"; }
e2e_wait space_resets || e2e_fail "no new game after Space"
e2e_hold Up 0.4
e2e_hold Left 0.3
# Written as play goes: the checkpoints are there while the game runs.
e2e_wait e2e_demo_has_checkpoint "$demo" 300 || e2e_fail "nothing written while playing"
[ -s "$e2e_work/rc" ] && e2e_fail "the game ended early"
e2e_keys "$game" Escape
rc=$(wait_exit) || e2e_fail "Esc did not end the recorded game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"
head -n 5 "$demo"
[ "$(head -n 2 "$demo")" = "$(printf '# quibo demo version 1\n# program quibo (Linux)')" ] || e2e_fail "header"
[ "$(sed -n 3,5p "$demo")" = "$(printf '# size 640x480\n# filter bilinear\n# fullscreen 0')" ] || e2e_fail "settings"
[ "$(tail -n 1 "$demo")" = "char 27" ] || e2e_fail "the demo does not end with Esc"
sed -n 'x;$p' "$demo" | grep -q '^# checkpoint ' || e2e_fail "no checkpoint at the end"

# The replay tool plays the same game: every checkpoint holds.
e2e_verify "$demo" "$e2e_work/data" >"$e2e_work/trace.txt" || e2e_fail "replay does not verify the live demo: $(cat "$e2e_work/verify.log")"
missing=$(e2e_demo_missing "$e2e_work/trace.txt")
[ -z "$missing" ] || e2e_fail "the live game lacks: $missing"
echo "live demo: $(e2e_demo_last_tick "$demo") ticks, verified by the replay tool"

# --- Played back by the program: no dialog, keys ignored, exit 0.
e2e_start_game "$E2E_LINUX" --playdemo "$demo"
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window for the demo"
timeout "$e2e_limit" xdotool windowfocus --sync "$game" 2>/dev/null || true
xdotool key --delay 100 Up Right x plus space || true
rc=$(wait_exit) || e2e_fail "the demo did not end"
[ "$rc" = 0 ] || e2e_fail "playing the demo gave $rc: $(cat "$e2e_work/game.log")"
[ -s "$e2e_work/game.log" ] && e2e_fail "playing the demo said: $(cat "$e2e_work/game.log")"

# --- One key changed: the program and the replay tool both name the
# checkpoint where the game first differs.
at=$(e2e_demo_change_turn "$demo" "$e2e_work/changed.txt") || e2e_fail "no right turn in the demo"
e2e_start_game "$E2E_LINUX" --playdemo "$e2e_work/changed.txt"
rc=$(wait_exit) || e2e_fail "the changed demo did not end"
[ "$rc" = 1 ] || e2e_fail "the changed demo gave $rc"
grep -q "the game differs from the checkpoint at tick $at\$" "$e2e_work/game.log" ||
  e2e_fail "the changed demo says: $(cat "$e2e_work/game.log") (expected tick $at)"
rc=0
e2e_verify "$e2e_work/changed.txt" "$e2e_work/data" >/dev/null || rc=$?
[ "$rc" = 1 ] || e2e_fail "the replay tool verifies a changed demo"
grep -q "checkpoint at tick $at\$" "$e2e_work/verify.log" || e2e_fail "replay says: $(cat "$e2e_work/verify.log")"

# --- Killed while recording: what was written still verifies.
e2e_start_game "$E2E_LINUX" --record "$e2e_work/killed.txt"
e2e_pass_dialog >/dev/null
e2e_wait e2e_demo_has_checkpoint "$e2e_work/killed.txt" 200 || e2e_fail "nothing written while playing"
timeout_pid=$(pgrep -P "$e2e_game_pid" -x timeout) || e2e_fail "no game to kill"
game_pid=$(pgrep -P "$timeout_pid") || e2e_fail "no game to kill"
kill -KILL "$game_pid"
wait_exit >/dev/null || e2e_fail "the game outlived its kill"
e2e_verifies "$e2e_work/killed.txt" "a killed recording does not verify"
echo PASS
