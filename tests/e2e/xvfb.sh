# A fresh virtual display for one end-to-end test, and the waits for what it
# shows. Sourced, not run.

# xvfb_start WIDTHxHEIGHT DIR [OPTION...]: an Xvfb (with GLX, for the games'
# OpenGL, unless an option takes it away) on a display number it picks itself,
# under a time limit. Sets DISPLAY and xvfb_pid; fails when the server does not come up.
xvfb_start() {
  local size=$1 dir=$2
  shift 2
  rm -f "$dir/display"
  timeout 600 Xvfb -displayfd 3 -screen 0 "${size}x24" +extension GLX -nolisten tcp "$@" 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 300); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  [ -s "$dir/display" ] || return 1
  export DISPLAY=":$(head -n1 "$dir/display")"
}

# The waits below look again and again until they see what they wait for, up
# to a time limit: a new window is mapped before it is painted, and a busy
# machine (or a first start that builds the font cache) paints it late.

# wait_for SECONDS COMMAND...: runs the command until it succeeds; fails once
# the seconds have passed without.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# window_geometry ID: "X,Y WIDTHxHEIGHT" of the window on the screen.
window_geometry() {
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x","y" "w"x"h}'
}

# wait_geometry ID "X,Y WIDTHxHEIGHT": waits until the window stands there at
# that size; on failure says where it is.
wait_geometry() {
  local at
  for _ in $(seq 200); do
    at=$(window_geometry "$1")
    [ "$at" = "$2" ] && return 0
    sleep 0.05
  done
  echo "window $1 at $at, not $2" >&2
  return 1
}

# settled_shot WINDOW FILE [GEOMETRY]: a picture of the window (or of a part of
# it) once it is painted: more than one colour, and the same in two shots in a
# row a fifth of a second apart.
# For a window whose picture stands still, such as a dialog.
settled_shot() {
  local last="$2.last.png" crop=()
  [ -n "${3:-}" ] && crop=(-crop "$3" +repage)
  rm -f "$last"
  for _ in $(seq 100); do
    # A window the window manager has not shown yet cannot be read: look again.
    timeout 20 import -window "$1" "${crop[@]}" "$2" 2>/dev/null || { sleep 0.2; continue; }
    if [ "$(convert "$2" -format '%k' info:)" -gt 1 ] && [ -f "$last" ] &&
      [ "$(compare -metric AE "$2" "$last" null: 2>&1 | awk '{ print $1 }')" = 0 ]; then
      rm -f "$last"
      return 0
    fi
    cp "$2" "$last"
    sleep 0.2
  done
  rm -f "$last"
  echo "window $1 not painted, or never still" >&2
  return 1
}
