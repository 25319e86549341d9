#!/usr/bin/env bash
# The installed game: its launcher starts it from any directory, directly or
# through links, with the data, desktop entry and icon where a desktop looks
# for them; without its data folder it says why.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_BUILD

prefix="$e2e_work/prefix"
cmake --install "$E2E_BUILD" --prefix "$prefix" >"$e2e_work/install.log" 2>&1 || e2e_fail "install failed"
for f in games/quibo share/applications/quibo.desktop share/icons/hicolor/32x32/apps/quibo.png \
  share/quibo/floor.bmp share/quibo/robot.wrl share/man/man6/quibo.6.gz; do
  [ -e "$prefix/$f" ] || e2e_fail "install has no $f"
done
grep -qx 'Exec=quibo' "$prefix/share/applications/quibo.desktop" || e2e_fail "desktop entry does not start quibo"

# The manual page names the data folder of the install, whatever its prefix:
# trees for /usr/local and /usr, each into a folder of its own (DESTDIR).
for system in /usr/local /usr; do
  stage="$e2e_work/stage$(tr / - <<<"$system")"
  DESTDIR="$stage" cmake --install "$E2E_BUILD" --prefix "$system" >"$e2e_work/install-stage.log" 2>&1 ||
    e2e_fail "install into $stage failed: $(cat "$e2e_work/install-stage.log")"
  [ -e "$stage$system/share/quibo/floor.bmp" ] || e2e_fail "no data in $stage$system/share/quibo"
  page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$stage$system/share/man/man6/quibo.6.gz" 2>&1 | col -b) ||
    e2e_fail "man cannot read the page of $system"
  folders=$(awk '/^FILES/ { on = 1; next } /^[A-Z]/ { on = 0 } on' <<<"$page" | grep -oE '/[a-z/]*share/quibo' | sort -u)
  [ "$folders" = "$system/share/quibo" ] || e2e_fail "the page of $system names the data folder as: $folders"
done

e2e_start_display 1024x768

# play LAUNCHER: starts it from / and plays until Esc ends the game with exit code 0.
play() {
  e2e_start_game_in / "$1"
  game=$(e2e_pass_dialog)
  # The score title comes only once the textures and models were found.
  e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "$1: the installed game does not play"
  e2e_keys "$game" Escape
  rc=$(e2e_wait_exit) || e2e_fail "$1: Esc did not end the game"
  [ "$rc" = 0 ] || e2e_fail "$1: exit code $rc after Esc"
}

play "$prefix/games/quibo"
# A link in another folder, and a relative link to that link.
mkdir -p "$e2e_work/links/bin"
ln -s "$prefix/games/quibo" "$e2e_work/links/bin/quibo"
ln -s bin/quibo "$e2e_work/links/game"
play "$e2e_work/links/bin/quibo"
play "$e2e_work/links/game"

# The launcher passes the demo options on; the program takes the file's name
# (one with a blank, too) from where it was started, not from the data folder.
mkdir -p "$e2e_work/player"
e2e_start_game_in "$e2e_work/player" "$prefix/games/quibo" extra --record "my game.txt"
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "the recorded game does not play"
e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the recorded game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc: $(cat "$e2e_work/game.log")"
[ "$(tail -n 1 "$e2e_work/player/my game.txt")" = "char 27" ] || e2e_fail "no demo where the launcher was started"
e2e_start_game_in "$e2e_work/player" "$prefix/games/quibo" --playdemo "my game.txt"
rc=$(e2e_wait_exit) || e2e_fail "the demo did not end"
[ "$rc" = 0 ] || e2e_fail "the installed game plays its demo with exit code $rc: $(cat "$e2e_work/game.log")"

# The data folder gone: the box and the line name it.
mv "$prefix/share/quibo" "$prefix/share/quibo.away"
e2e_start_game_in / "$e2e_work/links/game"
box=$(e2e_error_box) || e2e_fail "no box without the data folder"
e2e_keys "$box" Return
rc=$(e2e_wait_exit) || e2e_fail "no end without the data folder"
[ "$rc" = 1 ] || e2e_fail "exit code $rc without the data folder"
line="quibo: cannot enter the data folder $prefix/share/quibo: No such file or directory"
[ "$(grep '^quibo: ' "$e2e_work/game.log")" = "$line" ] || e2e_fail "not \"$line\": $(cat "$e2e_work/game.log")"
echo PASS
