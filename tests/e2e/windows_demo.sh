#!/usr/bin/env bash
# One game on both programs: a demo the Windows program records under Wine,
# with real keys, verifies with the replay tool on Linux; a demo the Linux
# program records plays back in the Windows program and exits 0; a demo with
# one key changed fails there with the tick where it first differs; bad demo
# files, an uncreatable or refused record file (a device, a file that is no
# demo, one another program records into) are said in a box before the game.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data E2E_LINUX E2E_REPLAY


# title_is WINDOW TEXT: the window's title reads TEXT now.
title_is() { [ "$(xdotool getwindowname "$1" 2>/dev/null || true)" = "$2" ]; }

# --- Recorded by the Windows program: turns, a pickup, a capture with its
# flicker, a new game, walking, and at least 1000 ticks (10 s at the timer's 10 ms).
e2e_wine_start --record win.txt
e2e_wine_pass_dialog
window=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
e2e_wine_focus "$window"
e2e_hold Right 0.8
space_resets() { xdotool key space && e2e_wait_for 1 title_is "$window" "Quibo! You 0 : Robots 0 !"; }
e2e_wait space_resets || e2e_fail "no new game after Space"
e2e_hold Up 0.4
e2e_hold Left 0.3
e2e_wait e2e_demo_has_checkpoint "$e2e_work/data/win.txt" 1000 || e2e_fail "the recording stopped at tick $(e2e_demo_last_tick "$e2e_work/data/win.txt")"
e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "exit code $e2e_game_rc after Esc"
[ "$(sed -n 2p "$e2e_work/data/win.txt")" = "# program quibo.exe (Windows)" ] || e2e_fail "header: $(head -n 2 "$e2e_work/data/win.txt")"
e2e_verify "$e2e_work/data/win.txt" >"$e2e_work/trace.txt" ||
  e2e_fail "the replay tool does not verify the Windows demo: $(cat "$e2e_work/verify.log")"
missing=$(e2e_demo_missing "$e2e_work/trace.txt")
[ -z "$missing" ] || e2e_fail "the Windows game lacks: $missing"
echo "Windows demo: $(e2e_demo_last_tick "$e2e_work/data/win.txt") ticks, verified on Linux"

# --- Full screen: the ticks under the results box and its dismissal are in
# the demo, and the replay tool ticks inside its box until that ok.
e2e_wine_start --record box.txt
e2e_wine_window "Quibo setup" >/dev/null
e2e_wine_click 2011
e2e_wine_click 1
e2e_wine_gone "Quibo setup"
e2e_wine_window "Quibo! You 0 : Robots 1 !" >/dev/null
e2e_results_box >/dev/null || e2e_fail "no results box"
e2e_wait e2e_demo_ticks_after_space "$e2e_work/data/box.txt" 300 || e2e_fail "no ticks recorded under the box"
e2e_wine_press_until_gone Return "Game results"
e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "exit code $e2e_game_rc after Esc in full screen"
grep -qx '# fullscreen 1' "$e2e_work/data/box.txt" || e2e_fail "the demo is not a full-screen one"
awk '$0 == "char 32" { open = 1; n = 0 } open && $1 == "tick" { n += ($2 == "" ? 1 : $2) }
     $0 == "ok" { exit !(open && n >= 200) }' "$e2e_work/data/box.txt" || e2e_fail "the box's ticks are not before its ok"
e2e_verifies "$e2e_work/data/box.txt" "the replay tool does not verify the full-screen demo"
e2e_wine_start --playdemo box.txt
e2e_wine_wait
[ "$e2e_game_rc" = 0 ] || e2e_fail "the Windows program plays its full-screen demo with exit code $e2e_game_rc"

# --- Recorded by the Linux program on the same display.
e2e_copy_data "$e2e_work/linux"
e2e_wine_no_game_window
e2e_start_game_in "$e2e_work/linux" "$E2E_LINUX" --record linux.txt
e2e_wine_pass_dialog
linux_window=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
e2e_wine_focus "$linux_window"
e2e_hold Right 0.6
e2e_hold Up 0.3
e2e_wait e2e_demo_has_checkpoint "$e2e_work/linux/linux.txt" 400 || e2e_fail "the Linux recording stopped"
e2e_wine_focus "$linux_window"
xdotool key Escape
e2e_expect_exit 0 "the Linux program after Esc"
cp "$e2e_work/linux/linux.txt" "$e2e_work/data/"

e2e_wine_start --playdemo linux.txt
e2e_wine_wait
[ "$e2e_game_rc" = 0 ] || e2e_fail "the Windows program plays the Linux demo with exit code $e2e_game_rc"
echo "Linux demo: $(e2e_demo_last_tick "$e2e_work/data/linux.txt") ticks, played by the Windows program"

# --- One key changed: a box names the checkpoint where the game first differs.
at=$(e2e_demo_change_turn "$e2e_work/data/linux.txt" "$e2e_work/data/changed.txt") || e2e_fail "no right turn in the Linux demo"
e2e_wine_start --playdemo changed.txt
e2e_wine_window "Quibo demo" >/dev/null
e2e_probe controls "Quibo demo" >"$e2e_work/box"
grep -q "text=\"changed.txt: line [0-9]*: the game differs from the checkpoint at tick $at\"" "$e2e_work/box" ||
  e2e_fail "the box does not name tick $at: $(grep 'text=' "$e2e_work/box")"
e2e_wine_press_until_gone Return "Quibo demo"
e2e_wine_wait
[ "$e2e_game_rc" = 1 ] || e2e_fail "the changed demo gave exit code $e2e_game_rc"
e2e_verify "$e2e_work/data/changed.txt" >/dev/null && e2e_fail "the replay tool verifies a changed demo"
grep -q "checkpoint at tick $at\$" "$e2e_work/verify.log" || e2e_fail "replay says: $(cat "$e2e_work/verify.log")"

# --- Refused before the game: one line in a box, and the exit code.
printf 'tick 5\n' >"$e2e_work/data/script.txt"
e2e_wine_refused 2 "script.txt: line 1: not a demo" --playdemo script.txt
e2e_wine_refused 2 "--playdemo needs a file name" --playdemo
e2e_wine_refused 1 "cannot create demo file none\\demo.txt: " --record 'none\demo.txt'
e2e_wine_refused 1 "cannot create demo file NUL: not a regular file" --record NUL
e2e_wine_refused 1 "cannot create demo file robot.wrl: the file is there and is not a demo; it is left as it is" --record robot.wrl
cmp -s "$E2E_DATA/robot.wrl" "$e2e_work/data/robot.wrl" || e2e_fail "robot.wrl was changed"

# --- Two programs, one file: the second is refused while the first records
# on, to a demo that verifies.
e2e_wine_start --record lock.txt
e2e_wine_pass_dialog
window=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
e2e_wait e2e_demo_has_checkpoint "$e2e_work/data/lock.txt" 100 || e2e_fail "the first recorder wrote nothing"
first_pid=$e2e_game_pid
e2e_wine_refused 1 "cannot create demo file lock.txt: another program is recording into it" --record lock.txt
held=$(e2e_demo_last_tick "$e2e_work/data/lock.txt")
e2e_wait e2e_demo_has_checkpoint "$e2e_work/data/lock.txt" $((held + 200)) || e2e_fail "the first recorder stopped"
e2e_game_pid=$first_pid
rm -f "$e2e_work/rc"
e2e_wine_focus "$window"
e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "the first recorder gave exit code $e2e_game_rc"
e2e_verifies "$e2e_work/data/lock.txt" "the first recorder's demo"
echo PASS
