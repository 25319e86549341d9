#!/usr/bin/env bash
# The Linux program's pace and processor beside another build of it (the
# release before), side by side in one run, each under an Xvfb of its own:
#   - the bench's demo (bench/timedemo.txt, about 30 s) played with
#     --playdemo while 30 busy loops share the program's two cores: the
#     game's ticks a second of play (100 is its pace). The demo is played
#     whole and cut at its checkpoint of tick 100, each from the program's
#     start to its exit; the difference is the play of ticks 100 to its end,
#     so start-up, the first picture and the exit count in neither;
#   - 10 s of play at 640 x 480 in a window of that size (1x), the processor
#     as title_watch measures it, the two builds in turn.
#   linux_pace_bench.sh QUIBO BASE_QUIBO TITLE_WATCH DATA_DIR RUNS
set -euo pipefail
quibo=$(realpath "$1") base=$(realpath "$2") watch=$(realpath "$3") data=$(realpath "$4") runs=$5
demo=$(cd "$(dirname "$0")" && pwd)/timedemo.txt
ticks=$(awk '$2 == "checkpoint" { t = $3 } END { print t }' "$demo")
cut_tick=100
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config
xvfb_pid=
busy=()
cleanup() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The last two processors of those this run may use.
pin=$(taskset -pc $$ | awk -F': ' '{ print $2 }' | tr ',' '\n' |
  awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | tail -n 2 | paste -sd,)

start_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"
}
stop_display() { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=; rm -f "$work/display"; }
now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s\n", v[int((NR + 1) / 2)], v[1], v[NR] }'; }

# played PROGRAM DEMO: seconds from the program's start to its exit, the demo
# played under the busy loops.
played() {
  start_display
  rm -rf "$work/run" && mkdir -p "$work/run" && cp "$data"/* "$work/run/"
  for _ in $(seq 30); do taskset -c "$pin" sh -c 'while :; do :; done' & busy+=($!); done
  local a b
  a=$(now)
  (cd "$work/run" && exec taskset -c "$pin" "$1" --playdemo "$2" >"$work/game.log" 2>&1) ||
    echo "$1: the demo failed: $(cat "$work/game.log")" >&2
  b=$(now)
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait "${busy[@]}" 2>/dev/null || true
  busy=()
  stop_display
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", b - a }'
}

# pace PROGRAM: ticks a second of play from tick 100 to the demo's end.
pace() {
  local whole cut
  whole=$(played "$1" "$demo")
  cut=$(played "$1" "$work/cut.txt")
  awk -v t="$((ticks - cut_tick))" -v w="$whole" -v c="$cut" 'BEGIN { printf "%.2f\n", t / (w - c) }'
}

# cpu PROGRAM: % of a core over 10 s of play at 640 x 480.
cpu() {
  start_display
  rm -rf "$work/run" && mkdir -p "$work/run" && cp "$data"/* "$work/run/"
  (cd "$work/run" && exec timeout 60 "$1" >"$work/game.log" 2>&1) &
  local game=$!
  timeout 100 "$watch" "Quibo setup" 10 >"$work/watch" || echo "$1: the watch failed: $(cat "$work/game.log")" >&2
  awk '$1 == "cpu_percent" { print $2 }' "$work/watch"
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  stop_display
}

# The demo up to its checkpoint of tick 100, ended as the whole one is (Esc).
awk -v t="$cut_tick" '{ print } $2 == "checkpoint" && $3 == t { print "char 27"; exit }' "$demo" >"$work/cut.txt"
grep -q "^# checkpoint $cut_tick " "$work/cut.txt" || { echo "no checkpoint at tick $cut_tick in $demo" >&2; exit 1; }
for i in $(seq "$runs"); do
  pace "$quibo" >>"$work/pace.new"
  pace "$base" >>"$work/pace.base"
  cpu "$quibo" >>"$work/cpu.new"
  cpu "$base" >>"$work/cpu.base"
done
printf '%-58s %10s %10s %10s  %s\n' figure median min max unit
printf '%-58s %10s %10s %10s  %s\n' "Linux, $ticks-tick demo under 30 busy loops (this tree)" $(median <"$work/pace.new") ticks/s
printf '%-58s %10s %10s %10s  %s\n' "  the same, the release before" $(median <"$work/pace.base") ticks/s
printf '%-58s %10s %10s %10s  %s\n' "Linux, 10 s of play at 640 x 480, 1x (this tree)" $(median <"$work/cpu.new") "% of a core"
printf '%-58s %10s %10s %10s  %s\n' "  the same, the release before" $(median <"$work/cpu.base") "% of a core"
