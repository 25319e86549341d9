#!/usr/bin/env bash
# The command line of the real program: --help and --version on stdout with
# exit code 0, an unknown option or a demo option without its file name with
# the usage on stderr and exit code 2, all before any window; words that are
# not options are ignored, as ever.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_LINUX E2E_DATA

usage="usage: quibo [--record FILE [--replace] | --playdemo FILE | --timedemo FILE [--timedemo-log FILE]]
             [--no-notices] [--mute] [--volume N]
       quibo --help | --version"

# run ARG...: the program without a display, its streams and exit code apart.
run() {
  local rc=0
  (cd "$e2e_work" && env -u DISPLAY timeout "$e2e_limit" "$E2E_LINUX" "$@" >"$e2e_work/out" 2>"$e2e_work/err") || rc=$?
  echo "$rc" >"$e2e_work/rc"
}

run --help
[ "$(cat "$e2e_work/rc")" = 0 ] || e2e_fail "--help: exit code $(cat "$e2e_work/rc")"
[ "$(head -n 3 "$e2e_work/out")" = "$usage" ] || e2e_fail "--help: $(cat "$e2e_work/out")"
grep -q -- '--playdemo FILE   play' "$e2e_work/out" || e2e_fail "--help names no options: $(cat "$e2e_work/out")"
for key in F11 Alt+Enter; do
  grep -q -- "$key" "$e2e_work/out" || e2e_fail "--help names no $key: $(cat "$e2e_work/out")"
done
[ -s "$e2e_work/err" ] && e2e_fail "--help: stderr $(cat "$e2e_work/err")"

run --version
[ "$(cat "$e2e_work/rc")" = 0 ] || e2e_fail "--version: exit code $(cat "$e2e_work/rc")"
[ "$(cat "$e2e_work/out")" = "quibo 1.0" ] || e2e_fail "--version: $(cat "$e2e_work/out")"
[ -s "$e2e_work/err" ] && e2e_fail "--version: stderr $(cat "$e2e_work/err")"

# Refused: the reason, then the usage; nothing on stdout, no file made.
while IFS='|' read -r says args; do
  # shellcheck disable=SC2086
  run $args
  [ "$(cat "$e2e_work/rc")" = 2 ] || e2e_fail "$args: exit code $(cat "$e2e_work/rc")"
  [ "$(cat "$e2e_work/err")" = "quibo: $says
$usage" ] || e2e_fail "$args: stderr $(cat "$e2e_work/err")"
  [ -s "$e2e_work/out" ] && e2e_fail "$args: stdout $(cat "$e2e_work/out")"
done <<EOT
unknown option --play-demo|--play-demo game.txt
unknown option -h|-h
unknown option --help=all|--help=all
--record needs a file name|--record
--playdemo needs a file name|--playdemo
unknown option --versio|game --versio
--volume needs a whole number from 0 to 100|--volume
--volume needs a whole number from 0 to 100|--volume 101
--volume needs a whole number from 0 to 100|--volume loud --mute
EOT
[ -e "$e2e_work/game.txt" ] && e2e_fail "a refused run made a file"

# Words that are not options change nothing: the game starts as ever.
e2e_start_display 1024x768
e2e_copy_data
e2e_start_game "$E2E_LINUX" play - game.txt
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 0 !" || e2e_fail "no game with plain words"
e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"
echo PASS
