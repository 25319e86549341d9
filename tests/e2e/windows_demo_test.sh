#!/usr/bin/env bash
# One game on both programs: a demo the Windows program records under Wine,
# with real keys, verifies with the replay tool on Linux; a demo the Linux
# program records plays back in the Windows program and exits 0; a demo with
# one key changed fails there with the tick where it first differs; bad demo
# files, an uncreatable or refused record file (a device, a file that is no
# demo, one another program records into) are said in a box before the game.
source "$(dirname "$0")/wine_common.sh"
source "$(dirname "$0")/demo_lib.sh"
: "${QUIBO_LINUX:?}" "${QUIBO_REPLAY:?}"
start_display 1024x768
stage_data

verify() { timeout "$e2e_program_limit" "$QUIBO_REPLAY" --data "$QUIBO_DATA" --verify "$@"; }

# title_is WINDOW TEXT: the window's title reads TEXT now.
title_is() { [ "$(xdotool getwindowname "$1" 2>/dev/null || true)" = "$2" ]; }

# --- Recorded by the Windows program: turns, a pickup, a capture with its
# flicker, a new game, walking, and at least 1000 ticks (10 s at the timer's 10 ms).
start_game --record win.txt
press_enter_on_dialog
window=$(wait_window "Quibo! You 0 : Robots 1 !")
focus_window "$window"
xdotool keydown Right
sleep 0.8
xdotool keyup Right
space_resets() { xdotool key space && wait_for 1 title_is "$window" "Quibo! You 0 : Robots 0 !"; }
e2e_wait space_resets || fail "no new game after Space"
xdotool keydown Up
sleep 0.4
xdotool keyup Up
xdotool keydown Left
sleep 0.3
xdotool keyup Left
e2e_wait demo_has_checkpoint "$work/run/win.txt" 1000 || fail "the recording stopped at tick $(demo_last_tick "$work/run/win.txt")"
quit_with_escape
[ "$game_rc" = 0 ] || fail "exit code $game_rc after Esc"
[ "$(sed -n 2p "$work/run/win.txt")" = "# program quibo.exe (Windows)" ] || fail "header: $(head -n 2 "$work/run/win.txt")"
verify "$work/run/win.txt" >"$work/trace.txt" 2>"$work/verify.log" ||
  fail "the replay tool does not verify the Windows demo: $(cat "$work/verify.log")"
missing=$(demo_missing "$work/trace.txt")
[ -z "$missing" ] || fail "the Windows game lacks: $missing"
echo "Windows demo: $(demo_last_tick "$work/run/win.txt") ticks, verified on Linux"

# --- Full screen: the ticks under the results box and its dismissal are in
# the demo, and the replay tool ticks inside its box until that ok.
start_game --record box.txt
wait_window "Quibo setup" >/dev/null
click_control 2011
click_control 1
wait_gone "Quibo setup"
wait_window "Quibo! You 0 : Robots 1 !" >/dev/null
box=$(wait_results_box) || exit 1
e2e_wait demo_ticks_after_space "$work/run/box.txt" 300 || fail "no ticks recorded under the box"
press_until_gone Return "Game results"
quit_with_escape
[ "$game_rc" = 0 ] || fail "exit code $game_rc after Esc in full screen"
grep -qx '# fullscreen 1' "$work/run/box.txt" || fail "the demo is not a full-screen one"
awk '$0 == "char 32" { open = 1; n = 0 } open && $1 == "tick" { n += ($2 == "" ? 1 : $2) }
     $0 == "ok" { exit !(open && n >= 200) }' "$work/run/box.txt" || fail "the box's ticks are not before its ok"
verify "$work/run/box.txt" >/dev/null 2>"$work/verify.log" ||
  fail "the replay tool does not verify the full-screen demo: $(cat "$work/verify.log")"
start_game --playdemo box.txt
wait_game
[ "$game_rc" = 0 ] || fail "the Windows program plays its full-screen demo with exit code $game_rc"

# --- Recorded by the Linux program on the same display.
mkdir -p "$work/linux"
cp "$QUIBO_DATA"/* "$work/linux/"
wait_no_game_window
(cd "$work/linux" && timeout "$e2e_program_limit" "$QUIBO_LINUX" --record linux.txt >"$work/linux.log" 2>&1; echo $? >"$work/linux.rc") &
linux_pid=$!
press_enter_on_dialog
linux_window=$(wait_window "Quibo! You 0 : Robots 1 !")
focus_window "$linux_window"
xdotool keydown Right
sleep 0.6
xdotool keyup Right
xdotool keydown Up
sleep 0.3
xdotool keyup Up
e2e_wait demo_has_checkpoint "$work/linux/linux.txt" 400 || fail "the Linux recording stopped"
focus_window "$linux_window"
xdotool key Escape
wait "$linux_pid" || true
[ "$(cat "$work/linux.rc")" = 0 ] || fail "the Linux program gave $(cat "$work/linux.rc"): $(cat "$work/linux.log")"
cp "$work/linux/linux.txt" "$work/run/"

start_game --playdemo linux.txt
wait_game
[ "$game_rc" = 0 ] || fail "the Windows program plays the Linux demo with exit code $game_rc"
echo "Linux demo: $(demo_last_tick "$work/run/linux.txt") ticks, played by the Windows program"

# --- One key changed: a box names the checkpoint where the game first differs.
at=$(demo_change_turn "$work/run/linux.txt" "$work/run/changed.txt") || fail "no right turn in the Linux demo"
start_game --playdemo changed.txt
wait_window "Quibo demo" >/dev/null
probe controls "Quibo demo" >"$work/box"
grep -q "text=\"changed.txt: line [0-9]*: the game differs from the checkpoint at tick $at\"" "$work/box" ||
  fail "the box does not name tick $at: $(grep 'text=' "$work/box")"
press_until_gone Return "Quibo demo"
wait_game
[ "$game_rc" = 1 ] || fail "the changed demo gave exit code $game_rc"
verify "$work/run/changed.txt" >/dev/null 2>"$work/verify.log" && fail "the replay tool verifies a changed demo"
grep -q "checkpoint at tick $at\$" "$work/verify.log" || fail "replay says: $(cat "$work/verify.log")"

# --- Refused before the game: one line in a box, and the exit code.
printf 'tick 5\n' >"$work/run/script.txt"
refused() {
  local rc=$1 says=$2
  shift 2
  start_game "$@"
  wait_window "Quibo demo" >/dev/null
  probe controls "Quibo demo" >"$work/box"
  grep -qF "text=\"$says" "$work/box" || fail "$*: the box says $(grep 'text=' "$work/box")"
  xdotool search --onlyvisible --name '^Quibo setup$' >/dev/null 2>&1 && fail "$*: the setup dialog is up"
  press_until_gone Return "Quibo demo"
  wait_game
  [ "$game_rc" = "$rc" ] || fail "$*: exit code $game_rc, not $rc"
}
refused 2 "script.txt: line 1: not a demo" --playdemo script.txt
refused 2 "--playdemo needs a file name" --playdemo
refused 1 "cannot create demo file none\\demo.txt: " --record 'none\demo.txt'
refused 1 "cannot create demo file NUL: not a regular file" --record NUL
refused 1 "cannot create demo file robot.wrl: the file is there and is not a demo; it is left as it is" --record robot.wrl
cmp -s "$QUIBO_DATA/robot.wrl" "$work/run/robot.wrl" || fail "robot.wrl was changed"

# --- Two programs, one file: the second is refused while the first records
# on, to a demo that verifies.
start_game --record lock.txt
press_enter_on_dialog
window=$(wait_window "Quibo! You 0 : Robots 1 !")
e2e_wait demo_has_checkpoint "$work/run/lock.txt" 100 || fail "the first recorder wrote nothing"
first_pid=$game_pid
refused 1 "cannot create demo file lock.txt: another program is recording into it" --record lock.txt
held=$(demo_last_tick "$work/run/lock.txt")
e2e_wait demo_has_checkpoint "$work/run/lock.txt" $((held + 200)) || fail "the first recorder stopped"
game_pid=$first_pid
rm -f "$work/exit"
focus_window "$window"
quit_with_escape
[ "$game_rc" = 0 ] || fail "the first recorder gave exit code $game_rc"
verify "$work/run/lock.txt" >/dev/null 2>"$work/verify.log" || fail "the first recorder's demo: $(cat "$work/verify.log")"
echo PASS
