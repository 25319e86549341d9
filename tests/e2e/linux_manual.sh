#!/usr/bin/env bash
# The manual page quibo(6) as built: man reads it without a warning, and it
# tells the synopsis with every option the program's --help names, the keys,
# the demo files, the exit codes, the files and the environment.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_LINUX E2E_MANUAL

LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$E2E_MANUAL" >/dev/null 2>"$e2e_work/warnings" ||
  e2e_fail "man cannot read $E2E_MANUAL: $(cat "$e2e_work/warnings")"
[ -s "$e2e_work/warnings" ] && e2e_fail "man warns: $(cat "$e2e_work/warnings")"
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$E2E_MANUAL" 2>&1 | col -b >"$e2e_work/page.txt" || e2e_fail "man -l failed"

# section NAME: the page's text under that heading.
section() { awk -v name="$1" '/^[A-Z]/ { on = ($0 == name); next } on' "$e2e_work/page.txt"; }

for name in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "DEMO FILES" "EXIT STATUS" FILES ENVIRONMENT; do
  grep -qx "$name" "$e2e_work/page.txt" || e2e_fail "no section $name"
done
env -u DISPLAY "$E2E_LINUX" --help >"$e2e_work/help.txt" || e2e_fail "--help failed"
options=$(grep -oE -- '--[a-z]+' "$e2e_work/help.txt" | sort -u)
[ -n "$options" ] || e2e_fail "--help names no option"
for option in $options; do
  grep -q -- "$option" <<<"$(section SYNOPSIS)" || e2e_fail "the synopsis lacks $option"
  grep -q -- "^ *$option" <<<"$(section OPTIONS)" || e2e_fail "OPTIONS does not describe $option"
done
for key in Left Up Ctrl Space Esc; do
  grep -q "$key" <<<"$(section KEYS)" || e2e_fail "KEYS lacks $key"
done
# Each code at the start of its entry.
for code in 0 1 2 '128 \+ the signal'; do
  grep -qE "^ *$code( |\$)" <<<"$(section "EXIT STATUS")" || e2e_fail "EXIT STATUS lacks $code"
done
for file in floor.bmp wall.bmp flare.bmp robot.wrl score.wrl; do
  grep -q "$file" <<<"$(section FILES)" || e2e_fail "FILES lacks $file"
done
grep -q '^ *QUIBO_DATA' <<<"$(section ENVIRONMENT)" || e2e_fail "ENVIRONMENT lacks QUIBO_DATA"
grep -q checkpoint <<<"$(section "DEMO FILES")" || e2e_fail "DEMO FILES says nothing of checkpoints"
echo PASS
