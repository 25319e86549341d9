#!/usr/bin/env bash
# The manual page quibo(6) as built: man reads it without a warning, and it
# tells the synopsis with every option the program's --help names, the keys,
# the demo files, the exit codes, the files and the environment.
set -u
source "$(dirname "$0")/linux_lib.sh"
program=$1
page=$2

LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$e2e_work/warnings" ||
    e2e_fail "man cannot read $page: $(cat "$e2e_work/warnings")"
[ -s "$e2e_work/warnings" ] && e2e_fail "man warns: $(cat "$e2e_work/warnings")"
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>&1 | col -b >"$e2e_work/page.txt" || e2e_fail "man -l failed"

# section NAME: the page's text under that heading.
section() { awk -v name="$1" '/^[A-Z]/ { on = ($0 == name); next } on' "$e2e_work/page.txt"; }

for name in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "DEMO FILES" "EXIT STATUS" FILES ENVIRONMENT; do
    grep -qx "$name" "$e2e_work/page.txt" || e2e_fail "no section $name"
done
env -u DISPLAY "$program" --help >"$e2e_work/help.txt" || e2e_fail "--help failed"
options=$(grep -oE -- '--[a-z]+' "$e2e_work/help.txt" | sort -u)
[ -n "$options" ] || e2e_fail "--help names no option"
for option in $options; do
    section SYNOPSIS | grep -q -- "$option" || e2e_fail "the synopsis lacks $option"
    section OPTIONS | grep -q -- "^ *$option" || e2e_fail "OPTIONS does not describe $option"
done
for key in Left Up Ctrl Space Esc; do
    section KEYS | grep -q "$key" || e2e_fail "KEYS lacks $key"
done
# Each code at the start of its entry.
for code in 0 1 2 '128 \+ the signal'; do
    section "EXIT STATUS" | grep -qE "^ *$code( |\$)" || e2e_fail "EXIT STATUS lacks $code"
done
for file in floor.bmp wall.bmp flare.bmp robot.wrl score.wrl; do
    section FILES | grep -q "$file" || e2e_fail "FILES lacks $file"
done
section FILES | grep -q 'XDG_CONFIG_HOME/quibo/settings' || e2e_fail "FILES lacks the settings file"
section ENVIRONMENT | grep -q '^ *QUIBO_DATA' || e2e_fail "ENVIRONMENT lacks QUIBO_DATA"
section ENVIRONMENT | grep -q '^ *XDG_CONFIG_HOME' || e2e_fail "ENVIRONMENT lacks XDG_CONFIG_HOME"
section "DEMO FILES" | grep -q checkpoint || e2e_fail "DEMO FILES says nothing of checkpoints"
echo PASS
