#!/usr/bin/env bash
# The .exe carries its own runtime: it imports only DLLs that come with Windows.
set -euo pipefail
: "${QUIBO_EXE:?}"
headers=$(x86_64-w64-mingw32-objdump -p "$QUIBO_EXE")
dlls=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr '[:lower:]' '[:upper:]' | sort)
echo "$dlls"
[ -n "$dlls" ] || { echo "FAIL: no imports found" >&2; exit 1; }
allowed='^(KERNEL32|USER32|GDI32|OPENGL32|GLU32|WINMM|MSVCRT)\.DLL$'
if grep -Ev "$allowed" <<<"$dlls"; then
  echo "FAIL: imports outside the system's DLLs" >&2
  exit 1
fi
# The GUI subsystem: no console window opens beside the game.
grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" \
  || { echo "FAIL: not a GUI program" >&2; exit 1; }
echo PASS
