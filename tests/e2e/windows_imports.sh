#!/usr/bin/env bash
# The .exe carries its own runtime: it imports only DLLs that come with Windows.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_EXE
headers=$(x86_64-w64-mingw32-objdump -p "$E2E_EXE")
dlls=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr '[:lower:]' '[:upper:]' | sort)
echo "$dlls"
[ -n "$dlls" ] || e2e_fail "no imports found"
allowed='^(KERNEL32|USER32|GDI32|OPENGL32|GLU32|WINMM|MSVCRT)\.DLL$'
if grep -Ev "$allowed" <<<"$dlls"; then
  e2e_fail "imports outside the system's DLLs"
fi
# The GUI subsystem: no console window opens beside the game.
grep -q '^Subsystem[[:space:]]*00000002' <<<"$headers" || e2e_fail "not a GUI program"
echo PASS
