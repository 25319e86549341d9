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
demo=$data/demo.txt
verify() { timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$E2E_DATA" --verify "$1" >/dev/null 2>"$e2e_work/verify.log"; }

# refused CODE TEXT ARG...: the box says TEXT before any dialog, and the
# program ends with CODE (its windows may take a moment more to go).
refused() {
  local rc=$1 says=$2
  shift 2
  e2e_wine_start "$@"
  e2e_wine_window "Quibo demo" >/dev/null
  e2e_probe controls "Quibo demo" >"$e2e_work/box"
  grep -qF "text=\"$says\"" "$e2e_work/box" || e2e_fail "$*: the box says $(grep 'text=' "$e2e_work/box")"
  if xdotool search --onlyvisible --name '^Quibo setup$' >/dev/null 2>&1; then e2e_fail "$*: the setup dialog is up"; fi
  e2e_wine_press_until_gone Return "Quibo demo"
  e2e_wine_wait
  [ "$e2e_game_rc" = "$rc" ] || e2e_fail "$*: exit code $e2e_game_rc, not $rc"
}

# plays ARG...: the program plays the demo to its end, with no box, and ends with 0.
plays() {
  e2e_wine_start "$@"
  e2e_wine_wait
  [ "$e2e_game_rc" = 0 ] || e2e_fail "$*: exit code $e2e_game_rc"
  e2e_wine_no_game_window
}

# The Linux process Wine runs the game in (not the probe that started it).
game_process() {
  local pid
  for pid in $(pgrep -f 'quibo\.exe' || true); do
    # Gone meanwhile, or not ours: the probe, or a game of another prefix.
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q windows_probe && continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return 0; }
  done
  return 1
}
signal_game() {
  local pid
  e2e_wait game_process >/dev/null && pid=$(game_process) || e2e_fail "no game process to send $1"
  kill "-$1" "$pid"
}

header='# quibo demo version 1\n# program quibo (Linux)\n# size 640x480\n# filter bilinear\n# fullscreen 0\n'
make_file() {
  rm -f "$demo" "$demo.recording"
  case $1 in
  none) ;;
  empty) : >"$demo" ;;
  plain) printf 'my notes\r\nabout the game\r\n' >"$demo" ;;
  notes) printf '# quibo demo version 1 - my precious notes\nsecret\n' >"$demo" ;;
  demo) sed 's/^# program .*/# program an older recording/' "$e2e_dir/short_demo.txt" >"$demo" ;;
  damaged) printf "${header/640x480/641x480}tick\n" >"$demo" ;;
  esac
  if [ -e "$demo" ]; then cp "$demo" "$e2e_work/before"; else rm -f "$e2e_work/before"; fi
}
unchanged() {
  if [ -e "$e2e_work/before" ]; then
    cmp -s "$e2e_work/before" "$demo" || e2e_fail "$1: the file changed: $(head -c 300 "$demo" 2>&1)"
  else
    [ ! -e "$demo" ] || e2e_fail "$1: a file was made: $(head -c 300 "$demo")"
  fi
}
verifies() {
  [ ! -e "$demo.recording" ] || e2e_fail "$1: demo.txt.recording is left beside the demo"
  verify "$demo" || e2e_fail "$1: the demo does not verify: $(cat "$e2e_work/verify.log")"
}
placed() { [ -f "$demo" ] && grep -qx '# program quibo.exe (Windows)' "$demo"; }
begun() { [ -s "$demo.recording" ] || placed; }

# --- The file recorded into.
for state in plain notes damaged; do
  make_file "$state"
  refused 1 "cannot create demo file demo.txt: the file is there and is not a demo; it is left as it is" --record demo.txt
  unchanged "$state"
  [ ! -e "$demo.recording" ] || e2e_fail "$state: demo.txt.recording is left"
  e2e_wine_no_game_window
done
for state in none empty demo; do
  for end in kill-dialog kill-before kill-after escape; do
    what="$state, $end"
    make_file "$state"
    e2e_wine_start --record demo.txt
    case $end in
    kill-dialog)
      e2e_wine_window "Quibo setup" >/dev/null
      signal_game KILL
      e2e_wine_wait
      unchanged "$what"
      [ ! -s "$demo.recording" ] || e2e_fail "$what: demo.txt.recording holds $(cat "$demo.recording")"
      ;;
    kill-before)
      e2e_wine_pass_dialog
      e2e_wait begun || e2e_fail "$what: no recording begun"
      signal_game STOP
      # A machine so busy that the checkpoint came first cannot show this case.
      if [ -e "$demo.recording" ]; then
        signal_game KILL
        e2e_wine_wait
        unchanged "$what"
        [ "$(head -n 1 "$demo.recording" | tr -d '\r')" = "# quibo demo version 1" ] ||
          e2e_fail "$what: beside the file: $(cat "$demo.recording")"
      else
        echo "$what: the first checkpoint came before the stop"
        signal_game KILL
        e2e_wine_wait
      fi
      ;;
    kill-after)
      e2e_wine_pass_dialog
      e2e_wait placed || e2e_fail "$what: the recording never took the file's place"
      signal_game KILL
      e2e_wine_wait
      verifies "$what"
      ;;
    escape)
      e2e_wine_pass_dialog
      e2e_wine_focus "$(e2e_wine_window "Quibo! You 0 : Robots 1 !")"
      e2e_wine_quit
      [ "$e2e_game_rc" = 0 ] || e2e_fail "$what: exit code $e2e_game_rc"
      verifies "$what"
      ;;
    esac
    e2e_wine_no_game_window
  done
done
echo "the file named: as it was, or a demo that verifies, in every case"

# --- A demo that a program records into does not play.
make_file none
e2e_wine_start --record demo.txt
e2e_wine_pass_dialog
window=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
e2e_wait placed || e2e_fail "the recorder never placed its demo"
recorder_pid=$e2e_game_pid
refused 2 "cannot read demo file demo.txt: another program is recording into it" --playdemo demo.txt
e2e_game_pid=$recorder_pid
rm -f "$e2e_work/rc"
e2e_wine_focus "$window"
e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "the recorder gave exit code $e2e_game_rc"
plays --playdemo demo.txt

# --- A name that Windows keeps for a device.
e2e_wine_no_game_window
refused 2 "cannot read demo file nul.txt: not a regular file: a name Windows keeps for a device" --playdemo nul.txt
refused 1 "cannot create demo file nul.txt: not a regular file: a name Windows keeps for a device" --record nul.txt
[ ! -e "$data/nul.txt.recording" ] || e2e_fail "a file was made beside nul.txt"

# --- The header table.
cases=0
while IFS='|' read -r name codes verdict; do
  case $name in '#'* | '='* | '') continue ;; esac
  awk -v codes="$codes" -f "$e2e_dir/header_twice.awk" "$e2e_dir/header_twice.txt" "$e2e_dir/short_demo.txt" >"$data/twice.txt"
  if [ -z "$verdict" ]; then
    plays --playdemo twice.txt
  else
    refused 2 "twice.txt: $verdict" --playdemo twice.txt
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
