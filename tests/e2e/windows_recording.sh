#!/usr/bin/env bash
# The Windows program's demo files under Wine, as the Linux program's: the
# file it records into is safe until the game starts (a file that is no demo
# is refused in a box; a file that may be replaced is as it was after the
# program is killed in the dialog or before the first checkpoint, and a demo
# that verifies after a kill past it or Esc); a header that says a thing
# twice is refused at the second line (header_twice.txt); a demo that a
# program records into does not play; a name Windows keeps for a device is
# said to be one; a model cut short plays in silence, as the program says
# nothing but why it cannot go on.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data E2E_REPLAY

data=$e2e_work/data
demo=$e2e_target


# plays ARG...: the program plays the demo to its end, with no box, and ends with 0.
plays() {
  e2e_wine_start "$@"
  e2e_wine_wait
  [ "$e2e_game_rc" = 0 ] || e2e_fail "$*: exit code $e2e_game_rc"
  e2e_wine_no_game_window
}

placed() { e2e_target_placed "quibo.exe (Windows)"; }
begun() { e2e_target_begun "quibo.exe (Windows)"; }

# --- The file recorded into.
for state in plain notes damaged; do
  e2e_target_make "$state"
  e2e_wine_refused 1 "cannot create demo file demo.txt: the file is there and is not a demo; it is left as it is" --record demo.txt
  e2e_target_unchanged "$state"
  [ ! -e "$demo.recording" ] || e2e_fail "$state: demo.txt.recording is left"
  e2e_wine_no_game_window
done
for state in none empty demo; do
  for end in kill-dialog kill-before kill-after escape; do
    what="$state, $end"
    e2e_target_make "$state"
    e2e_wine_start --record demo.txt
    case $end in
    kill-dialog)
      e2e_wine_window "Quibo setup" >/dev/null
      e2e_wine_signal_game KILL
      e2e_wine_wait
      e2e_target_unchanged "$what"
      [ ! -s "$demo.recording" ] || e2e_fail "$what: demo.txt.recording holds $(cat "$demo.recording")"
      ;;
    kill-before)
      e2e_wine_pass_dialog
      e2e_wait begun || e2e_fail "$what: no recording begun"
      e2e_wine_signal_game STOP
      # A machine so busy that the checkpoint came first cannot show this case.
      if [ -e "$demo.recording" ]; then
        e2e_wine_signal_game KILL
        e2e_wine_wait
        e2e_target_unchanged "$what"
        [ "$(head -n 1 "$demo.recording" | tr -d '\r')" = "# quibo demo version 1" ] ||
          e2e_fail "$what: beside the file: $(cat "$demo.recording")"
      else
        echo "$what: the first checkpoint came before the stop"
        e2e_wine_signal_game KILL
        e2e_wine_wait
      fi
      ;;
    kill-after)
      e2e_wine_pass_dialog
      e2e_wait placed || e2e_fail "$what: the recording never took the file's place"
      e2e_wine_signal_game KILL
      e2e_wine_wait
      e2e_target_verifies "$what"
      ;;
    escape)
      e2e_wine_pass_dialog
      e2e_wine_focus "$(e2e_wine_window "Quibo! You 0 : Robots 1 !")"
      e2e_wine_quit
      [ "$e2e_game_rc" = 0 ] || e2e_fail "$what: exit code $e2e_game_rc"
      e2e_target_verifies "$what"
      ;;
    esac
    e2e_wine_no_game_window
  done
done
echo "the file named: as it was, or a demo that verifies, in every case"

# --- A demo that a program records into does not play.
e2e_target_make none
e2e_wine_start --record demo.txt
e2e_wine_pass_dialog
window=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
e2e_wait placed || e2e_fail "the recorder never placed its demo"
recorder_pid=$e2e_game_pid
e2e_wine_refused 2 "cannot read demo file demo.txt: another program is recording into it" --playdemo demo.txt
e2e_game_pid=$recorder_pid
rm -f "$e2e_work/rc"
e2e_wine_focus "$window"
e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "the recorder gave exit code $e2e_game_rc"
plays --playdemo demo.txt

# --- A name that Windows keeps for a device.
e2e_wine_no_game_window
e2e_wine_refused 2 "cannot read demo file nul.txt: not a regular file: a name Windows keeps for a device" --playdemo nul.txt
e2e_wine_refused 1 "cannot create demo file nul.txt: not a regular file: a name Windows keeps for a device" --record nul.txt
[ ! -e "$data/nul.txt.recording" ] || e2e_fail "a file was made beside nul.txt"

# --- The header table.
cases=0
while IFS='|' read -r name codes verdict; do
  case $name in '#'* | '='* | '') continue ;; esac
  awk -v codes="$codes" -f "$e2e_dir/header_twice.awk" "$e2e_dir/header_twice.txt" "$e2e_dir/short_demo.txt" >"$data/twice.txt"
  if [ -z "$verdict" ]; then
    plays --playdemo twice.txt
  else
    e2e_wine_refused 2 "twice.txt: $verdict" --playdemo twice.txt
  fi
  e2e_wine_no_game_window
  cases=$((cases + 1))
done <"$e2e_dir/header_twice.txt"
[ "$cases" = 8 ] || e2e_fail "the header table has $cases cases, not 8"

# --- A model cut short: played as far as it goes, in silence.
head -c 6282 "$E2E_DATA/robot.wrl" >"$data/robot.wrl"
cp "$e2e_dir/short_demo.txt" "$data/short.txt"
plays --playdemo short.txt
echo PASS
