# Shared by the Windows end-to-end tests: a virtual display of their own, the
# Wine prefix made for the run, the game started from a temporary copy of its
# data, and the probe that looks at its windows. The waits and their limits
# are xvfb.sh's; a failure is fail's: the FAIL line, then what the game wrote
# through Wine, its exit code and the windows on the display. Sourced, not run.
#
# Expects QUIBO_EXE, QUIBO_PROBE, QUIBO_DATA and WINEPREFIX in the environment.
set -euo pipefail

: "${QUIBO_EXE:?}" "${QUIBO_PROBE:?}" "${QUIBO_DATA:?}" "${WINEPREFIX:?}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

work=$(mktemp -d)
# The settings the Linux program keeps between runs stay with the test.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=
game_pid=

# fail TEXT: the test fails, saying why. Called in a command substitution
# too: the report comes once, with the first FAIL.
fail() {
  echo "FAIL: $*" >&2
  if mkdir "$work/reported" 2>/dev/null; then
    e2e_report "$work/game.log" "$work/exit"
  fi
  exit 1
}

wine_cleanup() {
  # The game may still run after a failure: end it with the Wine server.
  timeout 20 wineserver -k 2>/dev/null || true
  if [ -n "$game_pid" ]; then wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap wine_cleanup EXIT

# start_display [WIDTHxHEIGHT]: a display of its own, 1024x768 unless told.
start_display() {
  xvfb_start "${1:-1024x768}" "$work" || fail "Xvfb did not start"
}

# stage_data: the game's data in a directory of its own, which the game runs in.
stage_data() {
  mkdir -p "$work/run"
  cp "$QUIBO_DATA"/*.bmp "$QUIBO_DATA"/*.wrl "$work/run/"
  cp "$QUIBO_EXE" "$work/run/quibo.exe"
}

# wine_never_started LOG: 0 when Wine's loader gave up before any program ran:
# now and then it cannot map its shared user data at the fixed address it
# needs (a clash with the address space's random layout). Such a start is
# made again, up to three times.
wine_never_started() {
  grep -q 'failed to map the shared user data' "$1"
}

# run_exe PROGRAM [ARG...]: runs a Windows program through the probe, which
# prints its exit code as Wine keeps it ("exit N"); that code, else the
# probe's own status, goes to $work/exit. What Wine says goes to $work/game.log.
run_exe() {
  local rc said try
  for try in 1 2 3; do
    rc=0
    timeout "$e2e_program_limit" wine "$QUIBO_PROBE" run "$@" >"$work/run.out" 2>"$work/game.log" || rc=$?
    wine_never_started "$work/game.log" && continue
    break
  done
  said=$(tr -d '\r' <"$work/run.out" | sed -n 's/^exit //p' | tail -n 1)
  [ -n "$said" ] || { cat "$work/run.out" >>"$work/game.log"; said=$rc; }
  echo "$said" >"$work/exit"
}

# start_game [ARG...]: runs quibo.exe in $work/run; its exit code lands in $work/exit.
start_game() {
  (
    cd "$work/run"
    run_exe quibo.exe "$@"
  ) &
  game_pid=$!
}

# wait_game: waits for the game to end and sets game_rc to its exit code.
# Not for a command substitution: a subshell cannot wait for the game.
wait_game() {
  wait "$game_pid" || true
  game_pid=
  game_rc=$(cat "$work/exit")
}

probe() {
  local rc try
  for try in 1 2 3; do
    rc=0
    timeout "$e2e_limit" wine "$QUIBO_PROBE" "$@" 2>"$work/probe.err" | tr -d '\r' || rc=$?
    [ "$rc" != 0 ] && wine_never_started "$work/probe.err" && continue
    break
  done
  cat "$work/probe.err" >&2
  return "$rc"
}

# wait_window NAME: waits until a visible window has exactly this title; prints its id.
wait_window() {
  local pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$" id=
  visible() { id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true); [ -n "$id" ]; }
  e2e_wait visible || fail "no window \"$1\""
  echo "$id"
}

# focus_window ID: gives the window the keyboard focus and waits until it has
# it. A key sent before goes to another window or nowhere: under load a game
# saw only the release of a key held down.
focus_window() {
  focused() { xdotool windowfocus "$1" 2>/dev/null; [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
  e2e_wait focused "$1" || fail "window $1 never takes the focus (it is on $(xdotool getwindowfocus 2>&1))"
}

# wait_results_box: presses Space until the "Game results" box shows (until
# the player is caught Space does nothing); prints its id.
wait_results_box() {
  local box=
  boxed() { box=$(xdotool search --onlyvisible --name '^Game results$' 2>/dev/null | head -1 || true); [ -n "$box" ]; }
  space_boxes() { xdotool key space && wait_for 1 boxed; }
  e2e_wait space_boxes || fail "no results box"
  echo "$box"
}

# wait_gone NAME: waits until no visible window has this title.
# press_until_gone KEY TITLE: the key, again and again, until the window so
# titled has gone. A key sent while Wine is still giving a new window the focus
# can be lost; once the window has gone, a further Enter means nothing to the game.
press_until_gone() {
  local id
  id=$(wait_window "$2") || fail "no window \"$2\""
  local pattern="^$(printf '%s' "$2" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
  gone() { ! xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; }
  press_takes() {
    xdotool windowfocus "$id" 2>/dev/null || true
    xdotool key "$1"
    wait_for 1 gone
  }
  e2e_wait press_takes "$1" || fail "window \"$2\" does not take $1"
}

press_enter_on_dialog() {
  press_until_gone Return "Quibo setup"
}

# quit_with_escape: Esc until the game has ended, then its exit code in game_rc.
quit_with_escape() {
  escape_ends() { xdotool key Escape && wait_for 1 test -s "$work/exit"; }
  e2e_wait escape_ends || fail "Esc does not end the game"
  wait_game
}

wait_gone() {
  local pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
  none_visible() { ! xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; }
  e2e_wait none_visible || fail "window \"$1\" stays open"
}

# wait_no_game_window: waits until no window of an ended game is left. Wine
# takes an ended game's windows down a moment after its exit code is known;
# a test that then looked for the next game's window by its title found the
# old one, about to go.
wait_no_game_window() {
  none_left() { ! xdotool search --onlyvisible --name '^Quibo' >/dev/null 2>&1; }
  e2e_wait none_left || fail "windows of an ended game stay: $(xdotool search --onlyvisible --name '^Quibo' getwindowname %@ 2>&1)"
}

# wait_title_match WINDOW REGEX: waits until the window's title matches; prints it.
wait_title_match() {
  local title=
  matches() { title=$(xdotool getwindowname "$1" 2>/dev/null || true); [[ "$title" =~ $2 ]]; }
  e2e_wait matches "$1" "$2" || fail "title of window $1 never matched $2 (last: $title)"
  echo "$title"
}

# watch_titles CLASS N FILE: records the first N titles the window of CLASS
# takes into FILE, in the background; returns once the probe is watching.
# Sets titles_pid. Straight into a file, so each line is there when printed.
watch_titles() {
  rm -f "$3.raw"
  timeout "$e2e_program_limit" wine "$QUIBO_PROBE" titles "$1" "$2" >"$3.raw" &
  titles_pid=$!
  watching() {
    [ "$(head -n1 "$3.raw" 2>/dev/null | tr -d '\r')" = watching ] && return 0
    kill -0 "$titles_pid" 2>/dev/null || fail "the title probe ended early"
    return 1
  }
  e2e_wait watching "$@" || fail "the title probe did not start"
}

# titles_seen FILE: waits for the probe of watch_titles and leaves its titles in FILE.
titles_seen() {
  wait "$titles_pid" || fail "titles not seen"
  tail -n +2 "$1.raw" | tr -d '\r' >"$1"
}

# click_control ID: a real mouse click on the middle of a control of the setup dialog.
click_control() {
  local line=
  # A dialog just shown may not list its controls yet.
  listed() { line=$(probe controls "Quibo setup" | grep "^control id=$1 "); }
  e2e_wait listed "$1" || fail "no control $1"
  local at size
  at=$(field "$line" at)
  size=$(field "$line" size)
  xdotool mousemove $(( ${at%,*} + ${size%x*} / 2 )) $(( ${at#*,} + ${size#*x} / 2 )) click 1
}

# checked_sizes: the size buttons of the setup dialog, 1 for checked, in order.
checked_sizes() {
  local controls id
  controls=$(probe controls "Quibo setup")
  for id in 2000 2001 2002 2003 2004; do
    field "$(grep "^control id=$id " <<<"$controls")" checked
  done | tr -d '\n'
}

# wait_checked ID: waits until that size button is the one checked.
wait_checked() {
  local want= id
  for id in 2000 2001 2002 2003 2004; do
    if [ "$id" = "$1" ]; then want+=1; else want+=0; fi
  done
  sized() { [ "$(checked_sizes)" = "$want" ]; }
  e2e_wait sized
}

# window_info CLASS: the probe's line for the game window.
window_info() {
  probe window "$1"
}

# field LINE NAME: the value of NAME=... in a probe line.
field() {
  sed -E "s/.* $2=(\"[^\"]*\"|[^ ]*).*/\1/" <<<" $1"
}

# ncc A B: correlation of the green channels, 1 for the same picture. Green is
# the channel the capture's red flicker only scales, which this ignores.
ncc() {
  compare -metric NCC -channel G "$1" "$2" null: 2>&1 || true
}

# shot FILE [GEOMETRY]: the screen, or a part of it, as an image.
shot() {
  if [ -n "${2:-}" ]; then
    import -window root -crop "$2" +repage "$1"
  else
    import -window root "$1"
  fi
}
