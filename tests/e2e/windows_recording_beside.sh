#!/usr/bin/env bash
# The Windows program's file beside the one it records into is its own,
# under Wine as on Linux: what holds the name demo.txt.recording before (a
# link to a demo, a hard link of one, a link to nowhere, a demo of the
# player's, a folder, a FIFO) is kept as it is and said in a box before the
# dialog, the game recorded under the next name; killed after the first
# checkpoint, the file named is a demo that verifies and every other name is
# byte for byte as before (md5). Wine shows a Windows program a link of the
# system's as the file it points to, and what it cannot look at (a FIFO, a
# link to nowhere) as no regular file. A read-only file named is refused in a
# box and replaced with --replace; a link named, which Wine shows as a file,
# is replaced itself, never the file it points to. A file another program
# has open without letting it go is refused before the dialog, and so is a
# second recorder of the file. A full disk is said once, as the
# system says it.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data E2E_REPLAY

data=$e2e_work/data
demo=$e2e_target
other=$data/other.txt

placed() { e2e_target_placed "quibo.exe (Windows)"; }
# box_says WHAT TEXT: the box "Quibo demo" says TEXT; it is dismissed.
box_says() {
  e2e_wine_window "Quibo demo" >/dev/null
  e2e_probe controls "Quibo demo" >"$e2e_work/box"
  grep -qF "text=\"$2\"" "$e2e_work/box" || e2e_fail "$1: the box says $(grep 'text=' "$e2e_work/box")"
  e2e_wine_press_until_gone Return "Quibo demo"
}
others_state() { e2e_names_state "$data" demo.txt demo.txt.2.recording; }

# --- What holds the name beside: kept, said, never written into.
cp "$e2e_dir/short_demo.txt" "$other"
while IFS='|' read -r what holder make; do
  rm -rf "$demo.recording"
  e2e_target_make demo
  (cd "$data" && eval "$make") || e2e_fail "$what: cannot make it"
  others_state >"$e2e_work/before"
  e2e_wine_start --record demo.txt
  box_says "$what" "demo.txt.recording is there ($holder) and is left as it is; the game is recorded into demo.txt.2.recording until it takes the place of demo.txt"
  e2e_wine_pass_dialog
  e2e_wait placed || e2e_fail "$what: the recording never took the file's place"
  e2e_wine_signal_game KILL
  e2e_wine_wait
  others_state >"$e2e_work/after"
  diff "$e2e_work/before" "$e2e_work/after" >&2 || e2e_fail "$what: other names changed"
  [ ! -e "$demo.2.recording" ] || e2e_fail "$what: demo.txt.2.recording is left"
  [ ! -e "$data/nowhere.txt" ] || e2e_fail "$what: a file was made where the link points"
  e2e_verifies "$demo" "$what: the demo"
  e2e_wine_no_game_window
  echo "$what: kept; the demo verifies"
done <<'EOT'
a link to a demo|a file|ln -s other.txt demo.txt.recording
a hard link of a demo|a file with another name too|ln other.txt demo.txt.recording
a link to nowhere|not a regular file|ln -s nowhere.txt demo.txt.recording
a demo of the player's|a file|cp other.txt demo.txt.recording
a folder|a folder|mkdir demo.txt.recording && echo mine >demo.txt.recording/inside.txt
a FIFO|not a regular file|mkfifo demo.txt.recording
EOT
rm -rf "$demo.recording"

# --- A read-only file named: refused in a box before the dialog, or
# replaced when asked for. A link named: only ever the link replaced.
while IFS='|' read -r what refusal make; do
  e2e_target_make demo
  (cd "$data" && eval "$make") || e2e_fail "$what: cannot make it"
  if [ -n "$refusal" ]; then
    e2e_names_state "$data" >"$e2e_work/before"
    e2e_wine_refused 1 "cannot create demo file demo.txt: $refusal" --record demo.txt
    e2e_names_state "$data" >"$e2e_work/after"
    diff "$e2e_work/before" "$e2e_work/after" >&2 || e2e_fail "$what: names changed"
    e2e_wine_no_game_window
  fi
  others_state >"$e2e_work/before"
  e2e_wine_start --record demo.txt --replace
  e2e_wine_pass_dialog
  e2e_wine_focus "$(e2e_wine_window "Quibo! You 0 : Robots 1 !")"
  e2e_wait placed || e2e_fail "$what, --replace: the recording never took the file's place"
  e2e_wine_quit
  [ "$e2e_game_rc" = 0 ] || e2e_fail "$what, --replace: exit code $e2e_game_rc"
  [ -f "$demo" ] && [ ! -L "$demo" ] || e2e_fail "$what, --replace: demo.txt is no file of its own"
  others_state >"$e2e_work/after"
  diff "$e2e_work/before" "$e2e_work/after" >&2 || e2e_fail "$what, --replace: other names changed"
  e2e_target_verifies "$what, --replace"
  e2e_wine_no_game_window
  echo "$what: ${refusal:+refused; }replaced with --replace"
done <<'EOT'
read-only|it is read-only; it is left as it is|chmod a-w demo.txt
a link to a demo||rm demo.txt && ln -s other.txt demo.txt
EOT

# --- A file that another program has open, not letting it go: refused
# before the dialog (the move would be refused in play), recorded once it is
# let go.
e2e_target_make demo
touch "$e2e_work/holding"
timeout "$e2e_program_limit" wine "$E2E_PROBE" hold "Z:$demo" "Z:$e2e_work/holding" >"$e2e_work/hold.out" 2>&1 &
holder=$!
holding() { grep -q holding "$e2e_work/hold.out"; }
e2e_wait holding || e2e_fail "the probe does not hold the file: $(cat "$e2e_work/hold.out")"
e2e_wine_refused 1 "cannot create demo file demo.txt: another program has it open; it is left as it is" --record demo.txt
e2e_target_unchanged "a file held open"
rm "$e2e_work/holding"
wait "$holder" || e2e_fail "the probe: $(cat "$e2e_work/hold.out")"
e2e_wine_no_game_window
echo "a file held open: refused"

# --- Two recorders of one file: the second, started while the first plays,
# is refused in a box before its dialog; the first records on to a demo that
# verifies. (Started at the same moment, the two programs' first windows race
# for the keyboard under Wine; the lock's own race is the GL tests'.)
e2e_target_make demo
e2e_wine_start --record demo.txt
e2e_wine_pass_dialog
game=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
(cd "$data" && timeout "$e2e_program_limit" wine "$E2E_PROBE" run quibo.exe --record demo.txt >"$e2e_work/second.out" 2>&1) &
second=$!
box_says "two recorders" "cannot create demo file demo.txt: another program is recording into it"
second_ended() { grep -q '^exit ' <(tr -d '\r' <"$e2e_work/second.out"); }
e2e_wait second_ended || e2e_fail "two recorders: the second did not end: $(cat "$e2e_work/second.out")"
wait "$second" || true
e2e_wine_focus "$game"
e2e_wait placed || e2e_fail "two recorders: the recording never took the file's place"
e2e_wine_quit
codes=$(printf '%s\n%s\n' "$e2e_game_rc" "$(tr -d '\r' <"$e2e_work/second.out" | sed -n 's/^exit //p')" | sort | tr '\n' ' ')
[ "$codes" = "0 1 " ] || e2e_fail "two recorders: exit codes $codes"
e2e_target_verifies "two recorders"
e2e_wine_no_game_window
echo "two recorders: one refused, the other's demo verifies"

# --- A full disk (a tmpfs of 8 KiB, which only root can mount): said once,
# as the system says it, the file cut back to its last whole checkpoint.
if [ "$(id -u)" = 0 ]; then
  small=$e2e_work/small
  mkdir "$small" && mount -t tmpfs -o size=8k quibo "$small" || e2e_fail "no tmpfs"
  e2e_undo="umount $small"
  e2e_wine_start --record ../small/demo.txt
  e2e_wine_pass_dialog
  game=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
  e2e_wine_focus "$game"
  boxed() { xdotool search --onlyvisible --name '^Quibo demo$' >/dev/null 2>&1; }
  type_until_full() {
    boxed && return 0
    # shellcheck disable=SC2046
    xdotool key --delay 5 $(printf 'z x plus minus %.0s' $(seq 10))
    boxed
  }
  e2e_wait type_until_full || e2e_fail "full disk: no box"
  e2e_probe controls "Quibo demo" >"$e2e_work/box"
  held=$(e2e_demo_last_tick "$small/demo.txt")
  said="cannot write demo file ../small/demo.txt: No space left on device; recording stopped; the file holds the game up to tick $held"
  grep -qF "text=\"$said\"" "$e2e_work/box" || e2e_fail "full disk: the box says $(grep 'text=' "$e2e_work/box")"
  e2e_wine_press_until_gone Return "Quibo demo"
  # A second box would take this Esc, and the game would not end.
  e2e_wine_focus "$game"
  xdotool key Escape
  e2e_wait test -s "$e2e_work/rc" || e2e_fail "full disk: the game did not end at Esc (a second box?)"
  e2e_wine_wait
  [ "$e2e_game_rc" = 1 ] || e2e_fail "full disk: exit code $e2e_game_rc"
  tail -n 1 "$small/demo.txt" | tr -d '\r' | grep -q "^# checkpoint $held " || e2e_fail "full disk: the demo does not end at its checkpoint"
  e2e_verifies "$small/demo.txt" "full disk: the demo"
  echo "full disk: said once, the game up to tick $held kept and verified"
else
  echo "full disk: not tried (only root can mount a small disk)"
fi
echo PASS
