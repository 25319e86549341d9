#!/usr/bin/env bash
# The side-by-side rows: the bench's demo (bench/timedemo.txt, and the same at
# 1024 x 768) timed with --timedemo by the replay tool, the Linux program
# under Xvfb, the Windows program under Wine (WINEPREFIX from the caller) and
# the page on chromium's software WebGL and on llvmpipe. Prints one line per
# run: PROGRAM SIZE FRAMES_A_SECOND.
#
# usage: timedemo_bench.sh RUNS REPLAY LINUX_PROGRAM WINDOWS_EXE|- PAGE_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/demos/demos.sh
runs=$1 replay=$2 linux=$3 exe=$4 page=$5
root=$(pwd)
limit=600

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/run"
cp data/* "$work/run/"
cp bench/timedemo.txt "$work/run/demo-640x480.txt"
demos_settings bench/timedemo.txt "$work/run/demo-1024x768.txt" size=1024x768
sizes=(640x480 1024x768)
[ "$exe" != - ] && cp "$exe" "$work/run/quibo.exe"

Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

# fps LINE: the frames a second of a result line (none for another line).
fps() { demos_fps "$1" || true; }

# windows SIZE: the Windows program's line, read from its log; its box is
# dismissed once the line is there.
windows() {
  local log=$work/run/log.txt id
  rm -f "$log"
  (cd "$work/run" && timeout "$limit" wine quibo.exe --timedemo "demo-$1.txt" --timedemo-log log.txt >/dev/null 2>&1) &
  local pid=$!
  for _ in $(seq $((limit * 10))); do [ -s "$log" ] && break; sleep 0.1; done
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name '^Quibo timedemo$' 2>/dev/null | head -n1 || true)
    [ -z "$id" ] && ! kill -0 "$pid" 2>/dev/null && break
    [ -n "$id" ] && { xdotool windowfocus "$id" 2>/dev/null; xdotool key Return 2>/dev/null; } || true
    sleep 0.2
  done
  wait "$pid" || true
  tr -d '\r' <"$log"
}

for _ in $(seq "$runs"); do
  for size in "${sizes[@]}"; do
    line=$(cd "$work/run" && timeout "$limit" "$replay" --timedemo "demo-$size.txt")
    echo "replay $size $(fps "$line")"
    line=$(cd "$work/run" && timeout "$limit" "$linux" --timedemo "demo-$size.txt" 2>/dev/null)
    echo "linux $size $(fps "$line")"
    if [ "$exe" != - ]; then
      line=$(windows "$size")
      echo "windows $size $(fps "$line")"
    fi
  done
done
/usr/bin/python3 bench/web_bench.py --timedemo "$page" "$runs" "$work/run/demo-640x480.txt" "$work/run/demo-1024x768.txt"
