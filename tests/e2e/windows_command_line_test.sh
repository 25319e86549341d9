#!/usr/bin/env bash
# The program as a shortcut or Explorer starts it: by its full path, quoted
# for the blank in it, in a folder like "C:\Users\First Last\My Games\quibo".
# It records a demo into a file whose name has a blank, then plays it back
# without the setup dialog and exits 0 at its end.
source "$(dirname "$0")/wine_common.sh"
source "$(dirname "$0")/demo_lib.sh"
start_display 1024x768

folder="$work/My Games/quibo"
mkdir -p "$folder" || fail "cannot make $folder"
cp "$QUIBO_DATA"/*.bmp "$QUIBO_DATA"/*.wrl "$folder/" || fail "cannot copy the data"
cp "$QUIBO_EXE" "$folder/quibo.exe" || fail "cannot copy quibo.exe"
exe=$(winepath -w "$folder/quibo.exe")
[[ "$exe" == *'\My Games\quibo\quibo.exe' ]] || fail "not a Windows path with a blank: $exe"
demo="$folder/my game.txt"

# start_by_path ARG...: the path quoted for its blank on the command line, as a
# shortcut starts it; in the game's folder.
start_by_path() {
  rm -f "$work/exit"
  (
    cd "$folder"
    run_exe "$exe" "$@"
  ) &
  game_pid=$!
}

start_by_path --record "my game.txt"
press_enter_on_dialog
window=$(wait_window "Quibo! You 0 : Robots 1 !")
focus_window "$window"
xdotool keydown Right
sleep 0.3
xdotool keyup Right
e2e_wait demo_has_checkpoint "$demo" 200 || fail "no demo recorded into \"my game.txt\": $(ls "$folder")"
quit_with_escape
[ "$game_rc" = 0 ] || fail "exit code $game_rc after Esc: $(cat "$work/game.log")"
[ "$(sed -n 2p "$demo")" = "# program quibo.exe (Windows)" ] || fail "header: $(head -n 2 "$demo")"
grep -qx 'down 39' "$demo" || fail "the turn is not in the demo"
echo "recorded: $(demo_last_tick "$demo") ticks"

# Played back: the game ends by itself, and the setup dialog never shows.
start_by_path --playdemo "my game.txt"
played() {
  ! xdotool search --onlyvisible --name '^Quibo setup$' >/dev/null 2>&1 || fail "the setup dialog is up"
  [ -s "$work/exit" ]
}
e2e_wait played || fail "the demo does not end"
wait_game
[ "$game_rc" = 0 ] || fail "the demo plays back with exit code $game_rc: $(cat "$work/game.log")"
echo PASS
