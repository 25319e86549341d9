#!/usr/bin/env bash
# What the Linux program reads before it plays: a demo header that says a
# thing twice is refused at the second line (header_twice.txt, the table the
# replay tool, the Windows program and the page are held to); a demo that a
# program records into does not play, nor verify; a model cut short at 10
# seeded points of each model is named once with the objects read, and the
# demo still plays to its end.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --display 1024x768 --data E2E_REPLAY

data=$e2e_work/data
says() { [ "$(cat "$e2e_work/game.log")" = "$1" ] || e2e_fail "$2: says $(cat "$e2e_work/game.log"), not $1"; }
play() {
  e2e_start_game "$E2E_LINUX" --playdemo "$1"
  e2e_expect_exit "$2" "$3"
}

# --- The header table.
cases=0
while IFS='|' read -r name codes verdict; do
  case $name in '#'* | '='* | '') continue ;; esac
  awk -v codes="$codes" -f "$e2e_dir/header_twice.awk" "$e2e_dir/header_twice.txt" "$e2e_dir/short_demo.txt" >"$data/twice.txt"
  if [ -z "$verdict" ]; then
    play twice.txt 0 "$name"
    says "" "$name"
  else
    play twice.txt 2 "$name"
    says "quibo: twice.txt: $verdict" "$name"
  fi
  cases=$((cases + 1))
done <"$e2e_dir/header_twice.txt"
[ "$cases" = 8 ] || e2e_fail "the header table has $cases cases, not 8"

# --- A demo that a program records into: neither played nor verified.
e2e_start_game "$E2E_LINUX" --record busy.txt
recorder=$(e2e_pass_dialog)
recorder_pid=$e2e_game_pid
e2e_wait e2e_demo_has_checkpoint "$data/busy.txt" 100 || e2e_fail "the recorder placed no demo"
(cd "$data" && timeout "$e2e_limit" "$E2E_LINUX" --playdemo busy.txt >"$e2e_work/player.log" 2>&1) && rc=0 || rc=$?
[ "$rc" = 2 ] || e2e_fail "a demo being recorded played with exit code $rc: $(cat "$e2e_work/player.log")"
[ "$(cat "$e2e_work/player.log")" = "quibo: cannot read demo file busy.txt: another program is recording into it" ] ||
  e2e_fail "a demo being recorded: the player says $(cat "$e2e_work/player.log")"
rc=0
e2e_verify "$data/busy.txt" >/dev/null || rc=$?
[ "$rc" = 2 ] || e2e_fail "a demo being recorded verified with exit code $rc"
[ "$(cat "$e2e_work/verify.log")" = "quibo-replay: cannot read script $data/busy.txt: another program is recording into it" ] ||
  e2e_fail "a demo being recorded: the replay tool says $(cat "$e2e_work/verify.log")"
e2e_game_pid=$recorder_pid
e2e_keys "$recorder" Escape
e2e_expect_exit 0 "the recorder"
play busy.txt 0 "the demo, once recorded"

# --- Models cut short, each at 10 seeded points inside its outer node.
for model in robot.wrl score.wrl; do
  size=$(stat -c %s "$E2E_DATA/$model")
  first=$(grep -bo '{' "$E2E_DATA/$model" | head -n 1 | cut -d: -f1)
  last=$(grep -bo '}' "$E2E_DATA/$model" | tail -n 1 | cut -d: -f1)
  for cut in $(awk -v a="$((first + 1))" -v b="$last" -v seed="$size" \
    'BEGIN { srand(seed); for (i = 0; i < 10; i++) print a + int(rand() * (b - a + 1)) }'); do
    head -c "$cut" "$E2E_DATA/$model" >"$data/$model"
    cp "$e2e_dir/short_demo.txt" "$data/short.txt"
    play short.txt 0 "$model cut at $cut"
    grep -Eqx "quibo: $model: cut short \(it ends inside a node\); [0-9]+ objects? read" "$e2e_work/game.log" ||
      e2e_fail "$model cut at $cut: says $(cat "$e2e_work/game.log")"
    [ "$(grep -c 'cut short' "$e2e_work/game.log")" = 1 ] || e2e_fail "$model cut at $cut: named more than once"
  done
  cp "$E2E_DATA/$model" "$data/$model"
done
play short.txt 0 "the whole models"
says "" "the whole models"
echo PASS
