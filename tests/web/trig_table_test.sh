#!/usr/bin/env bash
# The web build's cosine, sine and arc sine (WebAssembly's quad-precision
# long double with the C library's functions) and its %.9g, under node: the
# hard-case table prints the same bits and text as the Linux build's.
#   trig_table_test.sh LINUX_TRIG_TABLE WEB_TRIG_TABLE_JS
set -euo pipefail
linux=$1
web=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$linux" >"$work/linux.txt" || { echo "FAIL: the Linux table program failed" >&2; exit 1; }
node "$web" >"$work/web.txt" 2>"$work/web.err" || { echo "FAIL: the web table program failed: $(head -c 500 "$work/web.err")" >&2; exit 1; }
lines=$(wc -l <"$work/linux.txt")
[ "$lines" -gt 500000 ] || { echo "FAIL: the Linux table has only $lines lines" >&2; exit 1; }
if ! cmp -s "$work/linux.txt" "$work/web.txt"; then
  diff "$work/linux.txt" "$work/web.txt" >"$work/diff" || true
  head -20 "$work/diff" >&2
  echo "FAIL: the web table differs from the Linux table ($(grep -c '^>' "$work/diff") lines)" >&2
  exit 1
fi
echo "the web build's table equals the Linux build's: $lines cases"
