#!/usr/bin/env bash
# The dialog's last choice kept in $XDG_CONFIG_HOME/quibo/settings: written
# after Start, pre-selected by the next start; a damaged file gives one
# warning line and the defaults; a played demo neither reads nor writes it.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1280x1024 --data E2E_REPLAY
settings=$XDG_CONFIG_HOME/quibo/settings

# file_state: the file's bytes and its time of change, to the nanosecond.
file_state() { stat -c '%y %s' "$settings" && md5sum <"$settings"; }

# The first start has no file: the defaults; 1024 x 768 and nearest chosen.
e2e_start_game "$E2E_LINUX"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
e2e_wait_dialog_shows "$dialog" 0010010 || e2e_fail "the first start does not show the defaults"
e2e_keys "$dialog" Down Down Tab space
e2e_wait_dialog_shows "$dialog" 0000100 || e2e_fail "1024 x 768 and nearest not chosen"
e2e_keys "$dialog" Return
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window"
[ "$(cat "$settings" 2>/dev/null)" = "$(printf '# quibo settings\nsize 1024x768\nfilter nearest\nfullscreen 0\nsound on\nvolume 100')" ] ||
  e2e_fail "the settings after Start: $(cat "$settings" 2>&1)"
[ "$(ls -A "$XDG_CONFIG_HOME/quibo")" = settings ] || e2e_fail "more than the file: $(ls -A "$XDG_CONFIG_HOME/quibo")"
e2e_keys "$game" Escape
e2e_expect_exit 0 "Esc in the first game"
before=$(file_state)

# The second start shows them; a dialog closed writes nothing.
e2e_start_game "$E2E_LINUX"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
e2e_wait_dialog_shows "$dialog" 0000100 || e2e_fail "the second start does not show the first's choice"
e2e_keys "$dialog" Up Escape
e2e_expect_exit 0 "Esc in the dialog"
[ "$(file_state)" = "$before" ] || e2e_fail "the closed dialog changed the settings: $(cat "$settings")"
[ -s "$e2e_work/game.log" ] && e2e_fail "the start said: $(cat "$e2e_work/game.log")"

# A played demo: the file as it was, even a damaged one, which it does not read.
demo=$e2e_work/short.txt
e2e_record "$demo" 'tick 20' --size 320x240
for content in kept damaged; do
  [ "$content" = damaged ] && { printf 'size huge\n' >"$settings" || e2e_fail "cannot damage the settings"; }
  before=$(file_state)
  e2e_start_game "$E2E_LINUX" --playdemo "$demo"
  e2e_expect_exit 0 "the demo with the $content settings"
  [ "$(file_state)" = "$before" ] || e2e_fail "the demo changed the $content settings"
  [ -s "$e2e_work/game.log" ] && e2e_fail "the demo with the $content settings said: $(cat "$e2e_work/game.log")"
done

# A line of no setting: one line naming it, the defaults, and after Start
# the file with the chosen values.
e2e_start_game "$E2E_LINUX"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
e2e_wait_dialog_shows "$dialog" 0010010 || e2e_fail "the damaged file does not give the defaults"
line="quibo: $settings: line 1 is no setting of the game's; it is left as it is"
[ "$(cat "$e2e_work/game.log")" = "$line" ] || e2e_fail "not the one line \"$line\": $(cat "$e2e_work/game.log")"
e2e_keys "$dialog" Return
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window"
[ "$(cat "$settings")" = "$(printf 'size 640x480
filter bilinear
fullscreen 0
sound on
volume 100')" ] ||
  e2e_fail "the settings after the damaged file: $(cat "$settings")"
e2e_keys "$game" Escape
e2e_expect_exit 0 "Esc after the damaged file"

# A file that is no text at all: kept aside with its bytes, named in the warning.
printf 'size\0\377\001' >"$settings" || e2e_fail "cannot write the binary settings"
before=$(md5sum <"$settings")
e2e_start_game "$E2E_LINUX"
dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
line="quibo: $settings: not the game's settings; the dialog starts from the defaults, and at Start the file is kept as $settings.unreadable"
[ "$(cat "$e2e_work/game.log")" = "$line" ] || e2e_fail "not the one line \"$line\": $(cat "$e2e_work/game.log")"
e2e_keys "$dialog" Return
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window"
[ "$(md5sum <"$settings.unreadable")" = "$before" ] || e2e_fail "the binary file was not kept aside whole"
[ "$(cat "$settings")" = "$(printf '# quibo settings\nsize 640x480\nfilter bilinear\nfullscreen 0\nsound on\nvolume 100')" ] ||
  e2e_fail "the settings after the binary file: $(cat "$settings")"
e2e_keys "$game" Escape
e2e_expect_exit 0 "Esc after the binary file"
echo PASS
