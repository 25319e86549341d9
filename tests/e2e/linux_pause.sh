#!/usr/bin/env bash
# The pause, under a window manager, in a recorded game: P pauses and
# resumes, the window losing the focus pauses and getting it back resumes;
# the title says "(paused)" after the score; a key held as the pause starts
# is let go, and recorded so, at once; while paused no tick is recorded (the
# keys are); the demo verifies. A demo that plays is not paused by the focus.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data E2E_REPLAY
demo=$e2e_work/pause.txt

paused_title() { xdotool getwindowname "$1" 2>/dev/null | grep -qE '^Quibo! You [0-9]+ : Robots [0-9]+ ! \(paused\)$'; }
playing_title() { xdotool getwindowname "$1" 2>/dev/null | grep -qE '^Quibo! You [0-9]+ : Robots [0-9]+ !$'; }
recorded() { e2e_recorded "$demo"; }
demo_has() { recorded | grep -qx "$1"; }
# ticks_after LINE: the recording holds a tick after the last line so.
ticks_after() { awk -v a="$1" '$0 == a { seen = 1; next } seen && $1 == "tick" { found = 1 } END { exit !found }' <(recorded); }
# The time the player is away, as in "then 2 s": the game must not move meanwhile.
away() { sleep 2; }

e2e_start_game "$E2E_LINUX" --record "$demo"
game=$(e2e_pass_dialog)
e2e_wait playing_title "$game" || e2e_fail "no score title"

# P with Left held: the release is recorded as the pause starts.
timeout "$e2e_limit" xdotool windowfocus --sync "$game" keydown Left || e2e_fail "cannot hold Left"
e2e_wait demo_has "down 37" || e2e_fail "Left held is not recorded"
e2e_wait ticks_after "down 37" || e2e_fail "no ticks with Left held"
xdotool key p
e2e_wait paused_title "$game" || e2e_fail "P did not pause: the title is $(xdotool getwindowname "$game")"
# The pause writes out what the recorder held, the release last.
[ "$(recorded | tail -n 1)" = "up 37" ] || e2e_fail "the held key is not let go at the pause: $(recorded | tail -n 3)"
away
# Keys still count: X pressed and released; Left's own release was let go at
# the pause already, which is the one release of that press.
xdotool keyup Left key x
xdotool key p
e2e_wait playing_title "$game" || e2e_fail "P did not resume: the title is $(xdotool getwindowname "$game")"
e2e_wait ticks_after "up 88" || e2e_fail "no ticks after the pause"
# From the last tick before the pause to the first after it: the keys only.
# A key held long enough repeats (the X server's autorepeat, which a busy
# machine reaches before the P): each repeat is a key-down the game receives.
during=$(awk '$1 == "tick" { n = NR } $0 == "up 88" { print n; exit }' <(recorded))
got=$(awk -v from="$during" 'NR > from && $1 == "tick" { exit } NR > from { print }' <(recorded) | tr '\n' ',')
[[ "$got" =~ ^(down\ 37,)*up\ 37,down\ 88,up\ 88,$ ]] || e2e_fail "between the ticks of the pause: $got"

# Focus to another window and back.
xmessage -title "Elsewhere" -geometry 300x60+10+10 "elsewhere" &
other_pid=$!
other=$(e2e_wait_window '^Elsewhere$') || e2e_fail "no other window"
timeout "$e2e_limit" xdotool windowfocus --sync "$other" || e2e_fail "cannot focus the other window"
e2e_wait paused_title "$game" || e2e_fail "the focus lost did not pause: the title is $(xdotool getwindowname "$game")"
before=$(recorded | md5sum)
away
[ "$(recorded | md5sum)" = "$before" ] || e2e_fail "the game recorded on while away: $(recorded | tail -n 3)"
timeout "$e2e_limit" xdotool windowfocus --sync "$game" || e2e_fail "cannot focus the game again"
e2e_wait playing_title "$game" || e2e_fail "the focus back did not resume: the title is $(xdotool getwindowname "$game")"
grows() { [ "$(recorded | md5sum)" != "$before" ]; }
e2e_wait grows || e2e_fail "no ticks recorded after the focus came back"
e2e_keys "$game" Escape
e2e_expect_exit 0 "Esc after the pauses"
timeout "$e2e_limit" xdotool windowfocus --sync "$other" || e2e_fail "cannot focus the other window for the demo"
e2e_verifies "$demo" "the replay tool does not verify the paused game"

# The demo played back, its window losing the focus: it plays on to its end.
e2e_start_game "$E2E_LINUX" --playdemo "$demo"
played=$(e2e_wait_window '^Quibo') || e2e_fail "no window for the demo"
stdbuf -oL xprop -spy -id "$played" _NET_WM_NAME >"$e2e_work/titles" 2>/dev/null &
spy_pid=$!
timeout "$e2e_limit" xdotool windowfocus --sync "$played" && timeout "$e2e_limit" xdotool windowfocus --sync "$other" ||
  e2e_fail "cannot move the focus while the demo plays"
e2e_expect_exit 0 "the demo played back"
kill "$spy_pid" "$other_pid" 2>/dev/null || true
# The titles were seen, so that none saying paused means something.
grep -q '= "Quibo! You' "$e2e_work/titles" || e2e_fail "no score title seen while the demo played: $(cat "$e2e_work/titles")"
grep -q 'paused' "$e2e_work/titles" && e2e_fail "the demo paused: $(grep paused "$e2e_work/titles" | head -n 1)"
echo PASS
