#!/usr/bin/env bash
# The installed game: its launcher starts it from any directory, with the
# data, desktop entry and icon where a desktop looks for them.
set -u
source "$(dirname "$0")/linux_lib.sh"
build=$1

prefix="$e2e_work/prefix"
cmake --install "$build" --prefix "$prefix" >"$e2e_work/install.log" 2>&1 || e2e_fail "install failed"
for f in bin/quibo share/applications/quibo.desktop share/icons/hicolor/32x32/apps/quibo.png \
    share/quibo/floor.bmp share/quibo/robot.wrl; do
    [ -e "$prefix/$f" ] || e2e_fail "install has no $f"
done
grep -qx 'Exec=quibo' "$prefix/share/applications/quibo.desktop" || e2e_fail "desktop entry does not start quibo"

e2e_start_display 1024x768
(cd / && timeout 60 "$prefix/bin/quibo" >"$e2e_work/game.log" 2>&1; echo $? >"$e2e_work/rc") &
e2e_game_pid=$!
game=$(e2e_pass_dialog)
# The score title comes only once the textures and models were found.
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "the installed game does not play"
e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"
echo PASS
