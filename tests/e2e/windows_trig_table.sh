#!/usr/bin/env bash
# The Windows build's cosine, sine and arc sine, and its %.9g, under Wine: the
# hard-case table prints the same bits and text as the Linux build's.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 E2E_TRIG_TABLE E2E_WIN_TRIG_TABLE

"$E2E_TRIG_TABLE" >"$e2e_work/linux.txt" || e2e_fail "the Linux table program failed"
cp "$E2E_WIN_TRIG_TABLE" "$e2e_work/trig_table.exe"
rc=0
timeout "$e2e_program_limit" wine "$e2e_work/trig_table.exe" >"$e2e_work/wine.raw" 2>"$e2e_work/wine.err" || rc=$?
[ "$rc" = 0 ] || e2e_fail "the Windows table program exited with $rc: $(head -c 500 "$e2e_work/wine.err")"
tr -d '\r' <"$e2e_work/wine.raw" >"$e2e_work/wine.txt"

lines=$(wc -l <"$e2e_work/linux.txt")
[ "$lines" -gt 500000 ] || e2e_fail "the Linux table has only $lines lines"
# 90 degrees: the true cosine, two exponent digits.
grep -qx 'c 3ff921fb54442d18 3c91a62633145c07 6.12323426e-17' "$e2e_work/wine.txt" \
  || e2e_fail "the Windows table lacks the cosine of 90 degrees as Linux gives it"
if ! cmp -s "$e2e_work/linux.txt" "$e2e_work/wine.txt"; then
  diff "$e2e_work/linux.txt" "$e2e_work/wine.txt" | head -20 >&2
  e2e_fail "the Windows table differs from the Linux table ($(diff "$e2e_work/linux.txt" "$e2e_work/wine.txt" | grep -c '^>') lines)"
fi

# The formatting is mingw-w64's own, linked in: neither the table program nor
# the game imports a formatting function of the system's runtime. The runtime's
# start-up code keeps fprintf and vfprintf for its own error reports.
for exe in "$E2E_WIN_TRIG_TABLE" "$E2E_EXE"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { dll = toupper($3) } NF == 3 && $1 ~ /^[0-9a-f]+$/ { print dll, $3 }')
  [ -n "$imports" ] || e2e_fail "no imports read from $exe"
  if grep -E '^MSVCRT\.DLL .*printf' <<<"$imports" | grep -Ev ' (fprintf|vfprintf)$'; then
    e2e_fail "$exe formats with the system's runtime"
  fi
  symbols=$(x86_64-w64-mingw32-nm "$exe")
  grep -q ' __mingw_pformat$' <<<"$symbols" || e2e_fail "$exe lacks mingw-w64's formatter"
done
echo "PASS: $lines lines identical"
