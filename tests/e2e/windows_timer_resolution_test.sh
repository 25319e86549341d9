#!/usr/bin/env bash
# The timer resolution the Windows program asks for, as Wine's relay channel
# sees its calls: timeBeginPeriod(1) before the game's timer starts, and
# timeEndPeriod(1) on every way out of a game that began: Esc, the end of a
# demo played back, a demo whose checkpoint differs, and a model file that
# cannot be opened (an exit from deep in start-up); no call at all when the
# options are refused before the game.
source "$(dirname "$0")/wine_common.sh"
source "$(dirname "$0")/demo_lib.sh"
start_display 1024x768
stage_data

# Only these calls are relayed: the game's polling loop would fill the log
# with every other. The filter lives in the prefix while this test runs.
relay_filter() { timeout "$e2e_limit" wine reg "$1" 'HKCU\Software\Wine\Debug' /v RelayInclude "${@:2}" /f >/dev/null 2>&1; }
relay_filter add /d 'winmm.timeBeginPeriod;winmm.timeEndPeriod;user32.SetTimer;user32.KillTimer' ||
  fail "cannot set the relay filter"
trap 'relay_filter delete || true; wine_cleanup' EXIT

# calls: the relayed calls of the last run, one word each: the timer calls by
# name, the resolution calls with their argument and result.
calls() {
  tr -d '\r' <"$work/game.log" | awk '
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
  [ "$game_rc" = "$2" ] || fail "$1: exit code $game_rc, not $2: $(tail -n 20 "$work/game.log")"
  local got
  got=$(calls)
  echo "$1: $got"
  [ "$got" = "${3:-}" ] || fail "$1: the calls are not \"${3:-}\""
}

# Esc, in a game that records its demo for the ways below.
WINEDEBUG=+relay start_game --record play.txt
press_enter_on_dialog
wait_window "Quibo! You 0 : Robots 1 !" >/dev/null
e2e_wait demo_has_checkpoint "$work/run/play.txt" 100 || fail "the recording stopped"
quit_with_escape
expect_calls Esc 0 "$begin SetTimer KillTimer $end"

WINEDEBUG=+relay start_game --playdemo play.txt
wait_game
expect_calls "the demo's end" 0 "$begin SetTimer KillTimer $end"

# A turn the recording never had: the first checkpoint differs.
sed '5a down 39' "$work/run/play.txt" >"$work/run/changed.txt"
WINEDEBUG=+relay start_game --playdemo changed.txt
press_until_gone Return "Quibo demo"
wait_game
expect_calls "a differing checkpoint" 1 "$begin SetTimer KillTimer $end"

mv "$work/run/robot.wrl" "$work/run/robot.away"
WINEDEBUG=+relay start_game
press_enter_on_dialog
wait_game
expect_calls "a missing model" 1 "$begin SetTimer $end"
mv "$work/run/robot.away" "$work/run/robot.wrl"

WINEDEBUG=+relay start_game --playdemo
press_until_gone Return "Quibo demo"
wait_game
expect_calls "refused options" 2
echo PASS
