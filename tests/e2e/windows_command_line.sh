#!/usr/bin/env bash
# The program as a shortcut or Explorer starts it: by its full path, quoted
# for the blank in it, in a folder like "C:\Users\First Last\My Games\quibo".
# It records a demo into a file whose name has a blank, then plays it back
# without the setup dialog and exits 0 at its end.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 E2E_DATA E2E_EXE E2E_PROBE

folder="$e2e_work/My Games/quibo"
mkdir -p "$folder" || e2e_fail "cannot make $folder"
cp "$E2E_DATA"/*.bmp "$E2E_DATA"/*.wrl "$folder/" || e2e_fail "cannot copy the data"
cp "$E2E_EXE" "$folder/quibo.exe" || e2e_fail "cannot copy quibo.exe"
exe=$(winepath -w "$folder/quibo.exe")
[[ "$exe" == *'\My Games\quibo\quibo.exe' ]] || e2e_fail "not a Windows path with a blank: $exe"
demo="$folder/my game.txt"

# The path quoted for its blank on the command line, as a shortcut starts it;
# in the game's folder.
e2e_wine_start_in "$folder" "$exe" --record "my game.txt"
e2e_wine_pass_dialog
window=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
e2e_wine_focus "$window"
e2e_hold Right 0.3
e2e_wait e2e_demo_has_checkpoint "$demo" 200 || e2e_fail "no demo recorded into \"my game.txt\": $(ls "$folder")"
e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "exit code $e2e_game_rc after Esc: $(cat "$e2e_work/game.log")"
[ "$(sed -n 2p "$demo")" = "# program quibo.exe (Windows)" ] || e2e_fail "header: $(head -n 2 "$demo")"
grep -qx 'down 39' "$demo" || e2e_fail "the turn is not in the demo"
echo "recorded: $(e2e_demo_last_tick "$demo") ticks"

# Played back: the game ends by itself, and the setup dialog never shows.
e2e_wine_start_in "$folder" "$exe" --playdemo "my game.txt"
played() {
  ! xdotool search --onlyvisible --name '^Quibo setup$' >/dev/null 2>&1 || e2e_fail "the setup dialog is up"
  [ -s "$e2e_work/rc" ]
}
e2e_wait played || e2e_fail "the demo does not end"
e2e_wine_wait
[ "$e2e_game_rc" = 0 ] || e2e_fail "the demo plays back with exit code $e2e_game_rc: $(cat "$e2e_work/game.log")"
echo PASS
