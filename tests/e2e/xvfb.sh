# A fresh virtual display for one end-to-end test, the waits for what it
# shows, and what a failure tells. Sourced by e2e_lib.sh, the library of the
# Linux and the Windows tests alike.

# The limits of every end-to-end test, in seconds, here and nowhere else. A
# pass never waits one out, only a failure does, so they are set for a
# machine busy several times over.
e2e_limit=60            # a window, a title, a box, a picture, an exit, a file
e2e_program_limit=600   # each program a test starts: the test ends it if it is still running

# e2e_xvfb_start WIDTHxHEIGHT DIR [OPTION...]: an Xvfb (with GLX, for the games'
# OpenGL, unless an option takes it away) on a display number it picks itself,
# under a time limit. Sets DISPLAY and e2e_xvfb_pid; fails when the server does not come up.
# It never resets: a server whose last client has gone closes its sockets
# and starts afresh, and a game that connects meanwhile finds no server.
e2e_xvfb_start() {
  local size=$1 dir=$2
  shift 2
  rm -f "$dir/display"
  timeout "$e2e_program_limit" Xvfb -displayfd 3 -screen 0 "${size}x24" +extension GLX -nolisten tcp -noreset "$@" 3>"$dir/display" 2>"$dir/xvfb.log" &
  e2e_xvfb_pid=$!
  e2e_wait_for "$e2e_limit" test -s "$dir/display" || return 1
  export DISPLAY=":$(head -n1 "$dir/display")"
}

# The waits below look again and again until they see what they wait for, up
# to a time limit: a new window is mapped before it is painted, and a busy
# machine (or a first start that builds the font cache) paints it late.

# e2e_wait_for SECONDS COMMAND...: runs the command until it succeeds; fails once
# the seconds have passed without. For a wait that tries again (a click, a
# key) once a short while has passed; every other wait is e2e_wait.
e2e_wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# e2e_wait COMMAND...: runs the command until it succeeds, up to e2e_limit.
e2e_wait() {
  e2e_wait_for "$e2e_limit" "$@"
}

# e2e_stacks PID: the stack of every thread of each program under PID (the
# process itself or the shells and time limits that started it).
e2e_stacks() {
  local pid comm child
  [ -n "$1" ] && [ -d "/proc/$1" ] || return 0
  comm=$(cat "/proc/$1/comm" 2>/dev/null) || return 0
  case $comm in
  bash | sh | timeout) ;;
  *)
    echo "--- stacks of $comm (process $1):"
    if command -v gdb >/dev/null; then
      timeout 60 gdb -batch -nx -p "$1" -ex 'thread apply all bt' 2>&1 | grep -v '^\[' | sed 's/^/| /'
    else
      echo "| (no gdb)"
    fi ;;
  esac
  for child in $(pgrep -P "$1"); do e2e_stacks "$child"; done
}

# e2e_report LOG EXIT-FILE [PID]: what a failed test shows under its FAIL
# line, on stderr: the program's stdout and stderr (both in LOG), its exit
# code (from EXIT-FILE, or that it still runs), the stacks of its threads
# while it runs (PID: the process, or the shell that started it), and the
# windows on the display at that moment.
e2e_report() {
  {
    echo "--- output of the program ($1):"
    if [ -s "$1" ]; then tail -n 80 "$1" | sed 's/^/| /'; else echo "| (nothing)"; fi
    if [ -s "$2" ]; then
      echo "--- exit code: $(cat "$2")"
    else
      echo "--- exit code: none, the program still runs"
      e2e_stacks "${3:-}"
    fi
    echo "--- windows on the display ${DISPLAY:-(none)}:"
    timeout 20 xwininfo -root -tree 2>&1 | sed 's/^/| /'
  } >&2
  return 0
}

# e2e_window_geometry ID: "X,Y WIDTHxHEIGHT" of the window on the screen.
e2e_window_geometry() {
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x","y" "w"x"h}'
}

# e2e_wait_geometry ID "X,Y WIDTHxHEIGHT" [MEASURE]: waits until the window
# stands there at that size, as the command MEASURE ID gives it
# (e2e_window_geometry unless told); on failure says where it is.
e2e_wait_geometry() {
  local at measure=${3:-e2e_window_geometry}
  geometry_is() { at=$("$measure" "$1"); [ "$at" = "$2" ]; }
  e2e_wait geometry_is "$1" "$2" && return 0
  echo "window $1 at $at, not $2" >&2
  return 1
}

# e2e_settled_shot WINDOW FILE [GEOMETRY]: a picture of the window (or of a part of
# it) once it is painted: more than one colour, and the same in two shots in a
# row a fifth of a second apart.
# For a window whose picture stands still, such as a dialog.
e2e_settled_shot() {
  local last="$2.last.png" crop=()
  [ -n "${3:-}" ] && crop=(-crop "$3" +repage)
  rm -f "$last"
  still_painted() {
    # A window the window manager has not shown yet cannot be read: look again.
    timeout 20 import -window "$1" "${crop[@]}" "$2" 2>/dev/null || { sleep 0.2; return 1; }
    if [ "$(convert "$2" -format '%k' info:)" -gt 1 ] && [ -f "$last" ] &&
      [ "$(compare -metric AE "$2" "$last" null: 2>&1 | awk '{ print $1 }')" = 0 ]; then
      return 0
    fi
    cp "$2" "$last"
    sleep 0.2
    return 1
  }
  if e2e_wait still_painted "$1" "$2"; then
    rm -f "$last"
    return 0
  fi
  rm -f "$last"
  echo "window $1 not painted, or never still" >&2
  return 1
}
