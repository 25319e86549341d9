#!/usr/bin/env bash
# Every tick asks for the score title, but the window's title is written only
# when its text changes: the X server's change events on the title never
# carry the same text twice in a row, over ticks that leave the score as it is.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data
e2e_start_game "$E2E_LINUX"
game=$(e2e_pass_dialog)

# One line per change event from here on (the first is the title as it stands).
stdbuf -oL xprop -spy -id "$game" _NET_WM_NAME >"$e2e_work/titles" 2>/dev/null &
spy_pid=$!
e2e_wait test -s "$e2e_work/titles" || e2e_fail "no title to watch"

# Standing still, the player is caught soon after a robot has taken the prize;
# the score then stays.
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no score title"

# Ticks go on: every new picture is at least one more tick with that title.
frames=0
e2e_shot "$game" "$e2e_work/last.png"
new_frame() {
  e2e_shot "$game" "$e2e_work/now.png"
  [ "$(e2e_differ "$e2e_work/now.png" "$e2e_work/last.png")" != 0 ] || return 1
  mv "$e2e_work/now.png" "$e2e_work/last.png"
}
while [ "$frames" -lt 10 ]; do
  e2e_wait new_frame || e2e_fail "the game stopped drawing after $frames new frames"
  frames=$((frames + 1))
done
[ "$(xdotool getwindowname "$game")" = "Quibo! You 0 : Robots 1 !" ] || e2e_fail "the score changed while watching"

e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"
kill "$spy_pid" 2>/dev/null || true
wait "$spy_pid" 2>/dev/null || true

grep -q '"Quibo! You 0 : Robots 1 !"' "$e2e_work/titles" || e2e_fail "the watch saw no score title: $(cat "$e2e_work/titles")"
repeats=$(uniq -d "$e2e_work/titles" | wc -l)
[ "$repeats" = 0 ] || e2e_fail "the title was written again unchanged ($(wc -l <"$e2e_work/titles") writes): $(uniq -c "$e2e_work/titles")"
echo "PASS: $(wc -l <"$e2e_work/titles") title events over at least $frames ticks"
