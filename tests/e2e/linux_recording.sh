#!/usr/bin/env bash
# The file the Linux program records into is safe until the game starts.
# For each file there before (none, an empty one, a plain text, a version
# line over notes, a demo, a demo with a damaged header) and each way the
# program may end (Ctrl-C, SIGTERM or a crash in the setup dialog, SIGTERM in
# play, which closes the game as Esc does, SIGKILL before and after the
# first checkpoint): the file afterwards is as it was, or a demo that
# verifies. A file that is no demo is refused before the dialog. (The
# file-size limit is linux_demo_files.sh's; names beside that are taken,
# read-only files and links linux_recording_beside.sh's.)
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --display 1024x768 --data E2E_REPLAY

data=$e2e_work/data
demo=$e2e_target

# The files there before, by name: what each holds (none: no file at all).
placed() { e2e_target_placed "quibo (Linux)"; }
begun() { e2e_target_begun "quibo (Linux)"; }
nothing_beside() { [ ! -e "$demo.recording" ] || e2e_fail "$1: demo.txt.recording is left"; }
signal_game() { kill "-$1" "$(e2e_game_process)" || e2e_fail "no game process to send $1"; }
in_dialog() { e2e_wait_window '^Quibo setup$' >/dev/null || e2e_fail "$1: no setup dialog"; }
ends_with() {
  local rc
  rc=$(e2e_wait_exit) || e2e_fail "$2: the game did not end"
  [ "$rc" = "$1" ] || e2e_fail "$2: exit code $rc, not $1: $(cat "$e2e_work/game.log")"
}

# --- Files that are no demo: refused before the dialog, whatever comes after.
for state in plain notes damaged; do
  e2e_target_make "$state"
  e2e_start_game "$E2E_LINUX" --record demo.txt
  ends_with 1 "$state"
  [ "$(cat "$e2e_work/game.log")" = "quibo: cannot create demo file demo.txt: the file is there and is not a demo; it is left as it is" ] ||
    e2e_fail "$state: says $(cat "$e2e_work/game.log")"
  e2e_target_unchanged "$state"
  nothing_beside "$state"
done

# --- Files that may be replaced, each way the program may end.
# A core file of the crash would land in the data copy.
ulimit -c 0
for state in none empty demo; do
  for end in ctrl-c term-dialog crash-dialog term-play kill-before kill-after; do
    what="$state, $end"
    e2e_target_make "$state"
    e2e_start_game "$E2E_LINUX" --record demo.txt
    case $end in
    ctrl-c | term-dialog | crash-dialog)
      in_dialog "$what"
      case $end in
      ctrl-c) signal_game INT; ends_with 130 "$what" ;;
      term-dialog) signal_game TERM; ends_with 143 "$what" ;;
      crash-dialog) signal_game QUIT; ends_with 131 "$what" ;;
      esac
      e2e_target_unchanged "$what"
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
      e2e_target_verifies "$what"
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
        e2e_target_make "$state"
        e2e_start_game "$E2E_LINUX" --record demo.txt
      done
      signal_game KILL
      ends_with 137 "$what"
      e2e_target_unchanged "$what"
      [ "$(head -n 1 "$demo.recording")" = "# quibo demo version 1" ] ||
        e2e_fail "$what: beside the file: $(cat "$demo.recording")"
      ;;
    kill-after)
      e2e_pass_dialog >/dev/null
      e2e_wait placed || e2e_fail "$what: the recording never took the file's place"
      signal_game KILL
      ends_with 137 "$what"
      e2e_target_verifies "$what"
      ;;
    esac
  done
done
echo "the file named: as it was, or a demo that verifies, in every case"

# --- A recording killed before its first checkpoint leaves a demo begun
# beside the file; the next recording keeps it as it is, says so and records
# beside it under the next name.
e2e_target_make demo
{ grep "^#" "$e2e_dir/short_demo.txt" | head -n 5 && printf "down 39\ntick 40\n"; } >"$demo.recording"
cp "$demo.recording" "$e2e_work/left-before"
e2e_start_game "$E2E_LINUX" --record demo.txt
game=$(e2e_pass_dialog)
e2e_wait placed || e2e_fail "the recording beside a left one never took the file's place"
e2e_keys "$game" Escape
ends_with 0 "a recording beside a left one"
cmp -s "$e2e_work/left-before" "$demo.recording" || e2e_fail "the left recording changed: $(cat "$demo.recording")"
[ "$(cat "$e2e_work/game.log")" = "quibo: demo.txt.recording is there (a file) and is left as it is; the game is recorded into demo.txt.2.recording until it takes the place of demo.txt" ] ||
  e2e_fail "a recording beside a left one says: $(cat "$e2e_work/game.log")"
rm "$demo.recording"
e2e_target_verifies "a recording beside a left one"
[ ! -e "$demo.2.recording" ] || e2e_fail "demo.txt.2.recording is left"

echo PASS
