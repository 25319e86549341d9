#!/usr/bin/env bash
# The zip a Windows player gets: unzipped anywhere, its quibo.exe finds every
# file it needs beside it, plays, and ends with 0 on Esc.
source "$(dirname "$0")/wine_common.sh"
: "${QUIBO_ZIP:?}"
start_display 1024x768
unzip -q "$QUIBO_ZIP" -d "$work/unzipped" || fail "cannot unzip $QUIBO_ZIP"
[ -f "$work/unzipped/quibo/quibo.exe" ] || fail "no quibo/quibo.exe in the zip"
mv "$work/unzipped/quibo" "$work/run"

start_game
press_enter_on_dialog
# A robot's first prize shows in the title only once the models and textures loaded.
wait_window "Quibo! You 0 : Robots 1 !" >/dev/null || fail "the unzipped game does not play"
quit_with_escape
[ "$game_rc" = 0 ] || fail "exit code $game_rc after Esc"
echo PASS
