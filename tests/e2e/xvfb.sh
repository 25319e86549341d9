# A fresh virtual display for one end-to-end test. Sourced, not run.

# xvfb_start WIDTHxHEIGHT DIR: an Xvfb (with GLX, for the games' OpenGL) on a
# display number it picks itself, under a time limit. Sets DISPLAY and
# xvfb_pid; fails when the server does not come up.
xvfb_start() {
  timeout 600 Xvfb -displayfd 3 -screen 0 "$1x24" +extension GLX -nolisten tcp 3>"$2/display" 2>"$2/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 300); do
    [ -s "$2/display" ] && break
    sleep 0.1
  done
  [ -s "$2/display" ] || return 1
  export DISPLAY=":$(head -n1 "$2/display")"
}
