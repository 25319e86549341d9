#!/usr/bin/env bash
# The timer resolution the Windows program asks for, as Wine's relay channel
# sees its calls: timeBeginPeriod(1) before the game's timer starts, and
# timeEndPeriod(1) on every way out of a game that began: Esc, the end of a
# demo played back, a demo whose checkpoint differs, and a model file that
# cannot be opened (an exit from deep in start-up); no call at all when the
# options are refused before the game.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data

# Only these calls are relayed: the game's polling loop would fill the log
# with every other. The filter lives in the prefix while this test runs.
relay_filter() { timeout "$e2e_limit" wine reg "$1" 'HKCU\Software\Wine\Debug' /v RelayInclude "${@:2}" /f >/dev/null 2>&1; }
relay_filter add /d 'winmm.timeBeginPeriod;winmm.timeEndPeriod;user32.SetTimer;user32.KillTimer' ||
  e2e_fail "cannot set the relay filter"
e2e_undo='relay_filter delete'

# calls: the relayed calls of the last run, one word each: the timer calls by
# name, the resolution calls with their argument and result.
calls() {
  tr -d '\r' <"$e2e_work/game.log" | awk '
    /:Call (winmm|user32)\./ {
      call = $0; sub(/.*:Call [a-z0-9]+\./, "", call); sub(/\) ret=.*/, ")", call)
      if (call ~ /^(SetTimer|KillTimer)\(/) sub(/\(.*/, "", call)
    }
    /:Ret  (winmm|user32)\./ && call != "" {
      result = $0; sub(/.* retval=/, "", result); sub(/ .*/, "", result)
      if (call ~ /Period\(/) call = call "=" result
      print call; call = ""
    }' | paste -sd ' '
}
begin='timeBeginPeriod(00000001)=00000000'
end='timeEndPeriod(00000001)=00000000'
# expect_calls WAY RC [CALLS]: the exit code and the calls of the run that ended that way.
expect_calls() {
  [ "$e2e_game_rc" = "$2" ] || e2e_fail "$1: exit code $e2e_game_rc, not $2: $(tail -n 20 "$e2e_work/game.log")"
  local got
  got=$(calls)
  echo "$1: $got"
  [ "$got" = "${3:-}" ] || e2e_fail "$1: the calls are not \"${3:-}\""
}

# Esc, in a game that records its demo for the ways below.
WINEDEBUG=+relay e2e_wine_start --record play.txt
e2e_wine_pass_dialog
e2e_wine_window "Quibo! You 0 : Robots 1 !" >/dev/null
e2e_wait e2e_demo_has_checkpoint "$e2e_work/data/play.txt" 100 || e2e_fail "the recording stopped"
e2e_wine_quit
expect_calls Esc 0 "$begin SetTimer KillTimer $end"

WINEDEBUG=+relay e2e_wine_start --playdemo play.txt
e2e_wine_wait
expect_calls "the demo's end" 0 "$begin SetTimer KillTimer $end"

# A turn the recording never had: the first checkpoint differs.
sed '5a down 39' "$e2e_work/data/play.txt" >"$e2e_work/data/changed.txt"
WINEDEBUG=+relay e2e_wine_start --playdemo changed.txt
e2e_wine_press_until_gone Return "Quibo demo"
e2e_wine_wait
expect_calls "a differing checkpoint" 1 "$begin SetTimer KillTimer $end"

mv "$e2e_work/data/robot.wrl" "$e2e_work/data/robot.away"
WINEDEBUG=+relay e2e_wine_start
e2e_wine_pass_dialog
e2e_wine_wait
expect_calls "a missing model" 1 "$begin SetTimer $end"
mv "$e2e_work/data/robot.away" "$e2e_work/data/robot.wrl"

WINEDEBUG=+relay e2e_wine_start --playdemo
e2e_wine_press_until_gone Return "Quibo demo"
e2e_wine_wait
expect_calls "refused options" 2
echo PASS
