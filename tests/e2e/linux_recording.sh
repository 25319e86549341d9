#!/usr/bin/env bash
# The file the Linux program records into is safe until the game starts.
# For each file there before (none, an empty one, a plain text, a version
# line over notes, a demo, a demo with a damaged header) and each way the
# program may end (Ctrl-C, SIGTERM or a crash in the setup dialog, SIGTERM in
# play (a close, as Esc), SIGKILL before and after the first checkpoint): the file afterwards
# is as it was, or a demo that verifies. A file that is no demo is refused
# before the dialog. Under a file-size limit (nothing ignored here) the
# recorder meets a failed write: it cuts back to its last whole checkpoint,
# says so and ends with 1, and the file verifies.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --display 1024x768 --data E2E_REPLAY

data=$e2e_work/data
demo=$data/demo.txt
verify() { timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$E2E_DATA" --verify "$1" >/dev/null 2>"$e2e_work/verify.log"; }

# The files there before, by name: what each holds (none: no file at all).
header='# quibo demo version 1\n# program quibo (Linux)\n# size 640x480\n# filter bilinear\n# fullscreen 0\n'
make_file() {
  rm -f "$demo" "$demo.recording"
  case $1 in
  none) ;;
  empty) : >"$demo" ;;
  plain) printf 'my notes\nabout the game\n' >"$demo" ;;
  notes) printf '# quibo demo version 1 - my precious notes\nsecret\n' >"$demo" ;;
  # Told from the new recording by its program line.
  demo) sed 's/^# program .*/# program an older recording/' "$e2e_dir/short_demo.txt" >"$demo" ;;
  damaged) printf "${header/640x480/641x480}tick\n" >"$demo" ;;
  esac
  if [ -e "$demo" ]; then cp "$demo" "$e2e_work/before"; else rm -f "$e2e_work/before"; fi
}

# unchanged CASE: the file is as it was (or still missing).
unchanged() {
  if [ -e "$e2e_work/before" ]; then
    cmp -s "$e2e_work/before" "$demo" || e2e_fail "$1: the file changed: $(head -c 300 "$demo" 2>&1)"
  else
    [ ! -e "$demo" ] || e2e_fail "$1: a file was made: $(head -c 300 "$demo")"
  fi
}
nothing_beside() { [ ! -e "$demo.recording" ] || e2e_fail "$1: demo.txt.recording is left"; }
verifies() {
  [ ! -e "$demo.recording" ] || e2e_fail "$1: demo.txt.recording is left beside the demo"
  verify "$demo" || e2e_fail "$1: the demo does not verify: $(cat "$e2e_work/verify.log")"
}

# placed: the new recording, with its first checkpoint, is the file named.
placed() { [ -f "$demo" ] && grep -qx '# program quibo (Linux)' "$demo"; }
# begun: the game plays, its recording begun beside the file or placed.
begun() { [ -s "$demo.recording" ] || placed; }
signal_game() { kill "-$1" "$(e2e_game_process)" || e2e_fail "no game process to send $1"; }
in_dialog() { e2e_wait_window '^Quibo setup$' >/dev/null || e2e_fail "$1: no setup dialog"; }
ends_with() {
  local rc
  rc=$(e2e_wait_exit) || e2e_fail "$2: the game did not end"
  [ "$rc" = "$1" ] || e2e_fail "$2: exit code $rc, not $1: $(cat "$e2e_work/game.log")"
}

# --- Files that are no demo: refused before the dialog, whatever comes after.
for state in plain notes damaged; do
  make_file "$state"
  e2e_start_game "$E2E_LINUX" --record demo.txt
  ends_with 1 "$state"
  [ "$(cat "$e2e_work/game.log")" = "quibo: cannot create demo file demo.txt: the file is there and is not a demo; it is left as it is" ] ||
    e2e_fail "$state: says $(cat "$e2e_work/game.log")"
  unchanged "$state"
  nothing_beside "$state"
done

# --- Files that may be replaced, each way the program may end.
# A core file of the crash would land in the data copy.
ulimit -c 0
for state in none empty demo; do
  for end in ctrl-c term-dialog crash-dialog term-play kill-before kill-after; do
    what="$state, $end"
    make_file "$state"
    e2e_start_game "$E2E_LINUX" --record demo.txt
    case $end in
    ctrl-c | term-dialog | crash-dialog)
      in_dialog "$what"
      case $end in
      ctrl-c) signal_game INT; ends_with 130 "$what" ;;
      term-dialog) signal_game TERM; ends_with 143 "$what" ;;
      crash-dialog) signal_game QUIT; ends_with 131 "$what" ;;
      esac
      unchanged "$what"
      # A crash leaves the empty file it had made beside; the others take it away.
      if [ "$end" = crash-dialog ]; then
        [ ! -s "$demo.recording" ] || e2e_fail "$what: demo.txt.recording holds $(cat "$demo.recording")"
      else
        nothing_beside "$what"
      fi
      ;;
    term-play)
      e2e_pass_dialog >/dev/null
      e2e_wait begun || e2e_fail "$what: no recording begun"
      # As Esc does: the game closes, with 0.
      signal_game TERM
      ends_with 0 "$what"
      verifies "$what"
      ;;
    kill-before)
      # Stopped at once in play, before its 100th tick; a machine so busy
      # that the checkpoint came first starts the case again.
      for try in 1 2 3 4 5; do
        e2e_pass_dialog >/dev/null
        e2e_wait begun || e2e_fail "$what: no recording begun"
        signal_game STOP
        [ ! -e "$demo.recording" ] || break
        signal_game KILL
        ends_with 137 "$what (try $try)"
        [ "$try" != 5 ] || e2e_fail "$what: the first checkpoint came before every stop"
        make_file "$state"
        e2e_start_game "$E2E_LINUX" --record demo.txt
      done
      signal_game KILL
      ends_with 137 "$what"
      unchanged "$what"
      [ "$(head -n 1 "$demo.recording")" = "# quibo demo version 1" ] ||
        e2e_fail "$what: beside the file: $(cat "$demo.recording")"
      ;;
    kill-after)
      e2e_pass_dialog >/dev/null
      e2e_wait placed || e2e_fail "$what: the recording never took the file's place"
      signal_game KILL
      ends_with 137 "$what"
      verifies "$what"
      ;;
    esac
  done
done
echo "the file named: as it was, or a demo that verifies, in every case"

# --- A recording killed before its first checkpoint leaves a demo begun
# beside the file; the next recording records over it.
make_file demo
printf "${header}down 39\ntick 40\n" >"$demo.recording"
e2e_start_game "$E2E_LINUX" --record demo.txt
game=$(e2e_pass_dialog)
e2e_wait placed || e2e_fail "the recording over a left one never took the file's place"
e2e_keys "$game" Escape
ends_with 0 "a recording over a left one"
verifies "a recording over a left one"

# --- The file-size limit: 8 KiB, filled by typed keys.
make_file none
e2e_start_game bash -c 'ulimit -f 8 && exec "$1" --record demo.txt' bash "$E2E_LINUX"
game=$(e2e_pass_dialog)
full() { grep -q 'cannot write demo file' "$e2e_work/game.log"; }
type_until_full() {
  full && return 0
  # shellcheck disable=SC2046
  xdotool windowfocus --sync "$game" && xdotool key --delay 5 $(printf 'z x plus minus %.0s' $(seq 10))
  full
}
e2e_wait type_until_full || e2e_fail "the limit was never met: $(cat "$e2e_work/game.log")"
e2e_keys "$game" Escape
ends_with 1 "a recording past the file-size limit"
held=$(e2e_demo_last_tick "$demo")
[ "$held" -gt 0 ] || e2e_fail "the demo holds no checkpoint"
[ "$(cat "$e2e_work/game.log")" = "quibo: cannot write demo file demo.txt: File too large; recording stopped; the file holds the game up to tick $held" ] ||
  e2e_fail "past the file-size limit the game says: $(cat "$e2e_work/game.log")"
[ "$(stat -c %s "$demo")" -le 8192 ] || e2e_fail "the demo is larger than the limit"
tail -n 1 "$demo" | grep -q "^# checkpoint $held " || e2e_fail "the demo does not end at its checkpoint"
verifies "the file-size limit"
echo "file-size limit: $(stat -c %s "$demo") bytes kept, the game up to tick $held, verified"
echo PASS
