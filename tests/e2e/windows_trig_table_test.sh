#!/usr/bin/env bash
# The Windows build's cosine, sine and arc sine, and its %.9g, under Wine: the
# hard-case table prints the same bits and text as the Linux build's.
source "$(dirname "$0")/wine_common.sh"
: "${QUIBO_TRIG_TABLE:?}" "${QUIBO_WIN_TRIG_TABLE:?}"

"$QUIBO_TRIG_TABLE" >"$work/linux.txt" || fail "the Linux table program failed"
start_display
cp "$QUIBO_WIN_TRIG_TABLE" "$work/trig_table.exe"
rc=0
timeout "$e2e_program_limit" wine "$work/trig_table.exe" >"$work/wine.raw" 2>"$work/wine.err" || rc=$?
[ "$rc" = 0 ] || fail "the Windows table program exited with $rc: $(head -c 500 "$work/wine.err")"
tr -d '\r' <"$work/wine.raw" >"$work/wine.txt"

lines=$(wc -l <"$work/linux.txt")
[ "$lines" -gt 500000 ] || fail "the Linux table has only $lines lines"
# 90 degrees: the true cosine, two exponent digits.
grep -qx 'c 3ff921fb54442d18 3c91a62633145c07 6.12323426e-17' "$work/wine.txt" \
  || fail "the Windows table lacks the cosine of 90 degrees as Linux gives it"
if ! cmp -s "$work/linux.txt" "$work/wine.txt"; then
  diff "$work/linux.txt" "$work/wine.txt" | head -20 >&2
  fail "the Windows table differs from the Linux table ($(diff "$work/linux.txt" "$work/wine.txt" | grep -c '^>') lines)"
fi

# The formatting is mingw-w64's own, linked in: neither the table program nor
# the game imports a formatting function of the system's runtime. The runtime's
# start-up code keeps fprintf and vfprintf for its own error reports.
for exe in "$QUIBO_WIN_TRIG_TABLE" "$QUIBO_EXE"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { dll = toupper($3) } NF == 3 && $1 ~ /^[0-9a-f]+$/ { print dll, $3 }')
  [ -n "$imports" ] || fail "no imports read from $exe"
  if grep -E '^MSVCRT\.DLL .*printf' <<<"$imports" | grep -Ev ' (fprintf|vfprintf)$'; then
    fail "$exe formats with the system's runtime"
  fi
  symbols=$(x86_64-w64-mingw32-nm "$exe")
  grep -q ' __mingw_pformat$' <<<"$symbols" || fail "$exe lacks mingw-w64's formatter"
done
echo "PASS: $lines lines identical"
