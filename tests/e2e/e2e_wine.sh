# The Windows program's steps in the end-to-end tests: the game run through
# Wine from the test's data copy, and the probe that looks at its windows
# from inside the same Wine server. Sourced by e2e_lib.sh; a test that uses
# them begins with e2e_begin --wine.

# e2e_wine_never_started LOG: 0 when Wine's loader gave up before any program
# ran: now and then it cannot map its shared user data at the fixed address
# it needs (a clash with the address space's random layout). Such a start is
# made again, up to three times.
e2e_wine_never_started() {
  grep -q 'failed to map the shared user data' "$1"
}

# e2e_wine_run PROGRAM [ARG...]: runs a Windows program through the probe,
# which prints its exit code as Wine keeps it ("exit N"); that code, else the
# probe's own status, goes to $e2e_work/rc. What Wine says goes to $e2e_work/game.log.
e2e_wine_run() {
  local rc said try
  for try in 1 2 3; do
    rc=0
    timeout "$e2e_program_limit" wine "$E2E_PROBE" run "$@" >"$e2e_work/run.out" 2>"$e2e_work/game.log" || rc=$?
    e2e_wine_never_started "$e2e_work/game.log" && continue
    break
  done
  said=$(tr -d '\r' <"$e2e_work/run.out" | sed -n 's/^exit //p' | tail -n 1)
  [ -n "$said" ] || { cat "$e2e_work/run.out" >>"$e2e_work/game.log"; said=$rc; }
  echo "$said" >"$e2e_work/rc"
}

# e2e_wine_start_in DIR PROGRAM [ARG...]: e2e_wine_run in DIR, in the background.
# e2e_wine_start [ARG...]: quibo.exe so started in the data copy.
e2e_wine_start_in() {
  local dir=$1
  shift
  rm -f "$e2e_work/rc"
  (
    cd "$dir"
    e2e_wine_run "$@"
  ) &
  e2e_game_pid=$!
}

e2e_wine_start() {
  e2e_wine_start_in "$e2e_work/data" quibo.exe "$@"
}

# e2e_wine_wait: waits for the game to end and sets e2e_game_rc to its exit
# code. Not for a command substitution: a subshell cannot wait for the game.
e2e_wine_wait() {
  wait "$e2e_game_pid" || true
  e2e_game_pid=
  e2e_game_rc=$(cat "$e2e_work/rc")
}

# e2e_probe COMMAND [ARG...]: what the probe tells, without its carriage returns.
e2e_probe() {
  local rc try
  for try in 1 2 3; do
    rc=0
    timeout "$e2e_limit" wine "$E2E_PROBE" "$@" 2>"$e2e_work/probe.err" | tr -d '\r' || rc=$?
    [ "$rc" != 0 ] && e2e_wine_never_started "$e2e_work/probe.err" && continue
    break
  done
  cat "$e2e_work/probe.err" >&2
  return "$rc"
}

# e2e_wine_pattern TITLE: the regular expression of exactly that title.
e2e_wine_pattern() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
}

# e2e_wine_window TITLE: waits until a visible window has exactly this title; prints its id.
e2e_wine_window() {
  local pattern id=
  pattern=$(e2e_wine_pattern "$1")
  visible() { id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true); [ -n "$id" ]; }
  e2e_wait visible || e2e_fail "no window \"$1\""
  echo "$id"
}

# e2e_wine_gone TITLE: waits until no visible window has this title.
e2e_wine_gone() {
  local pattern
  pattern=$(e2e_wine_pattern "$1")
  none_visible() { ! xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; }
  e2e_wait none_visible || e2e_fail "window \"$1\" stays open"
}

# e2e_wine_focus ID: gives the window the keyboard focus and waits until it
# has it. A key sent before goes to another window or nowhere: under load a
# game saw only the release of a key held down.
e2e_wine_focus() {
  focused() { xdotool windowfocus "$1" 2>/dev/null; [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
  e2e_wait focused "$1" || e2e_fail "window $1 never takes the focus (it is on $(xdotool getwindowfocus 2>&1))"
}

# e2e_wine_press_until_gone KEY TITLE: the key, again and again, until the
# window so titled has gone. A key sent while Wine is still giving a new
# window the focus can be lost; once the window has gone, a further Enter
# means nothing to the game.
e2e_wine_press_until_gone() {
  local id pattern
  id=$(e2e_wine_window "$2") || e2e_fail "no window \"$2\""
  pattern=$(e2e_wine_pattern "$2")
  gone() { ! xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; }
  press_takes() {
    xdotool windowfocus "$id" 2>/dev/null || true
    xdotool key "$1"
    e2e_wait_for 1 gone
  }
  e2e_wait press_takes "$1" || e2e_fail "window \"$2\" does not take $1"
}

# e2e_wine_pass_dialog: Enter on the setup dialog until it has gone.
e2e_wine_pass_dialog() {
  e2e_wine_press_until_gone Return "Quibo setup"
}

# e2e_wine_quit: Esc until the game has ended, then its exit code in e2e_game_rc.
# Esc goes to the window with the keyboard focus, so each goes once the
# game's window has it: Wine takes the setup dialog's window down a while
# after the dialog has ended (about 2 s on a busy machine), and until then
# the focus can stay there, where an Esc is lost.
e2e_wine_quit() {
  local game=
  game_focused() {
    game=$(xdotool search --onlyvisible --name '^Quibo( !|! You)' 2>/dev/null | head -n1 || true)
    [ -n "$game" ] || return 1
    xdotool windowfocus "$game" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$game" ]
  }
  escape_ends() {
    test -s "$e2e_work/rc" && return 0
    e2e_wait_for 5 game_focused || true
    xdotool key Escape && e2e_wait_for 1 test -s "$e2e_work/rc"
  }
  e2e_wait escape_ends ||
    e2e_fail "Esc does not end the game (the focus is on $(xdotool getwindowfocus getwindowname 2>&1 | tr '\n' ' '))"
  e2e_wine_wait
}

# e2e_wine_refused CODE TEXT ARG...: the game so started says TEXT (its
# start) in a box before any setup dialog, and ends with CODE once the box
# is dismissed (its windows may take a moment more to go).
e2e_wine_refused() {
  local rc=$1 says=$2
  shift 2
  e2e_wine_start "$@"
  e2e_wine_window "Quibo demo" >/dev/null
  e2e_probe controls "Quibo demo" >"$e2e_work/box"
  grep -qF "text=\"$says" "$e2e_work/box" || e2e_fail "$*: the box says $(grep 'text=' "$e2e_work/box")"
  if xdotool search --onlyvisible --name '^Quibo setup$' >/dev/null 2>&1; then e2e_fail "$*: the setup dialog is up"; fi
  e2e_wine_press_until_gone Return "Quibo demo"
  # Refused before any game: it ends at once, not under the program's limit.
  e2e_wait test -s "$e2e_work/rc" || e2e_fail "$*: the program does not end after its box"
  e2e_wine_wait
  [ "$e2e_game_rc" = "$rc" ] || e2e_fail "$*: exit code $e2e_game_rc, not $rc"
}

# e2e_wine_game_process: the Linux process Wine runs the game in (not the
# probe that started it, nor a game of another prefix).
e2e_wine_game_process() {
  local pid
  for pid in $(pgrep -f 'quibo\.exe' || true); do
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q windows_probe && continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return 0; }
  done
  return 1
}

# e2e_wine_signal_game SIGNAL: the signal to the game's process, once it is there.
e2e_wine_signal_game() {
  local pid
  e2e_wait e2e_wine_game_process >/dev/null && pid=$(e2e_wine_game_process) || e2e_fail "no game process to send $1"
  kill "-$1" "$pid"
}

# e2e_wine_no_game_window: waits until no window of an ended game is left.
# Wine takes an ended game's windows down a moment after its exit code is
# known; a test that then looked for the next game's window by its title
# found the old one, about to go.
e2e_wine_no_game_window() {
  none_left() { ! xdotool search --onlyvisible --name '^Quibo' >/dev/null 2>&1; }
  e2e_wait none_left || e2e_fail "windows of an ended game stay: $(xdotool search --onlyvisible --name '^Quibo' getwindowname %@ 2>&1)"
}

# e2e_wine_watch_titles CLASS N FILE: records the first N titles the window
# of CLASS takes into FILE, in the background; returns once the probe is
# watching. Straight into a file, so each line is there when printed.
e2e_wine_watch_titles() {
  rm -f "$3.raw"
  timeout "$e2e_program_limit" wine "$E2E_PROBE" titles "$1" "$2" >"$3.raw" &
  e2e_titles_pid=$!
  watching() {
    [ "$(head -n1 "$3.raw" 2>/dev/null | tr -d '\r')" = watching ] && return 0
    kill -0 "$e2e_titles_pid" 2>/dev/null || e2e_fail "the title probe ended early"
    return 1
  }
  e2e_wait watching "$@" || e2e_fail "the title probe did not start"
}

# e2e_wine_titles_seen FILE: waits for the probe of e2e_wine_watch_titles and
# leaves its titles in FILE.
e2e_wine_titles_seen() {
  wait "$e2e_titles_pid" || e2e_fail "titles not seen"
  tail -n +2 "$1.raw" | tr -d '\r' >"$1"
}

# e2e_wine_click ID: a real mouse click on the middle of a control of the setup dialog.
e2e_wine_click() {
  local line= at size
  # A dialog just shown may not list its controls yet.
  listed() { line=$(e2e_probe controls "Quibo setup" | grep "^control id=$1 "); }
  e2e_wait listed "$1" || e2e_fail "no control $1"
  at=$(e2e_field "$line" at)
  size=$(e2e_field "$line" size)
  xdotool mousemove $((${at%,*} + ${size%x*} / 2)) $((${at#*,} + ${size#*x} / 2)) click 1
}

# e2e_wine_checked_sizes: the size buttons of the setup dialog, 1 for checked, in order.
e2e_wine_checked_sizes() {
  local controls id
  controls=$(e2e_probe controls "Quibo setup")
  for id in 2000 2001 2002 2003 2004; do
    e2e_field "$(grep "^control id=$id " <<<"$controls")" checked
  done | tr -d '\n'
}

# e2e_wine_wait_checked ID: waits until that size button is the one checked.
e2e_wine_wait_checked() {
  local want= id
  for id in 2000 2001 2002 2003 2004; do
    if [ "$id" = "$1" ]; then want+=1; else want+=0; fi
  done
  sized() { [ "$(e2e_wine_checked_sizes)" = "$want" ]; }
  e2e_wait sized
}

# e2e_field LINE NAME: the value of NAME=... in a probe line.
e2e_field() {
  sed -E "s/.* $2=(\"[^\"]*\"|[^ ]*).*/\1/" <<<" $1"
}

# e2e_ncc A B: correlation of the green channels, 1 for the same picture.
# Green is the channel the capture's red flicker only scales, which this ignores.
e2e_ncc() {
  compare -metric NCC -channel G "$1" "$2" null: 2>&1 || true
}

# e2e_screen_shot FILE [GEOMETRY]: the screen, or a part of it, as an image.
e2e_screen_shot() {
  if [ -n "${2:-}" ]; then
    import -window root -crop "$2" +repage "$1"
  else
    import -window root "$1"
  fi
}

# e2e_wine_bare_popup SIZE: the game's window is a bare pop-up of that size,
# frame and all, at the screen's corner: a full-screen game.
e2e_wine_bare_popup() {
  local info style
  info=$(e2e_probe window "Quibo !")
  echo "$info"
  [ "$(e2e_field "$info" at)" = 0,0 ] || e2e_fail "pop-up place"
  [ "$(e2e_field "$info" size)" = "$1" ] || e2e_fail "pop-up size"
  [ "$(e2e_field "$info" client)" = "$1" ] || e2e_fail "pop-up has a frame"
  style=$(e2e_field "$info" style)
  (( (style & 0x80C80000) == 0x80000000 )) || e2e_fail "not a bare pop-up: $style"
}
