#!/usr/bin/env bash
# The zip a Windows player gets: a release build of quibo.exe, stripped, with
# no imports beyond the system's; a readme with Windows line ends that says
# what a player needs; the licence, with Windows line ends too; and, unzipped
# anywhere, a quibo.exe that finds every file it needs beside it, plays, and
# ends with 0 on Esc.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 E2E_ZIP E2E_EXE E2E_PROBE
unzip -q "$E2E_ZIP" -d "$e2e_work/unzipped" || e2e_fail "cannot unzip $E2E_ZIP"
[ -f "$e2e_work/unzipped/quibo/quibo.exe" ] || e2e_fail "no quibo/quibo.exe in the zip"
mv "$e2e_work/unzipped/quibo" "$e2e_work/data"
exe=$e2e_work/data/quibo.exe

# Stripped: no symbol table, no debugging sections.
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q $'^\tsymbols stripped$' <<<"$headers" || e2e_fail "quibo.exe keeps its symbols"
grep -q $'^\tdebugging information removed$' <<<"$headers" || e2e_fail "quibo.exe keeps debugging information"
if x86_64-w64-mingw32-objdump -h "$exe" | grep -F .debug; then e2e_fail "debugging sections in quibo.exe"; fi
ls -l "$exe"
# And otherwise the very program the build made and the other tests run.
# Stripping writes its own time into the PE header: stripped again with the
# zip's time, the two are the same byte for byte.
pe_header=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
stamp=$(od -An -tu4 -j$((pe_header + 8)) -N4 "$exe" | tr -d ' ')
SOURCE_DATE_EPOCH=$stamp x86_64-w64-mingw32-strip --strip-all -o "$e2e_work/built.exe" "$E2E_EXE" ||
  e2e_fail "cannot strip $E2E_EXE"
cmp -s "$exe" "$e2e_work/built.exe" || e2e_fail "quibo.exe in the zip is not the build's quibo.exe"
# The same DLLs as ever, every one of them part of Windows; winmm for the
# timer resolution.
dlls=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr '[:lower:]' '[:upper:]' | sort | paste -sd ' ')
echo "imports: $dlls"
[ "$dlls" = "GDI32.DLL GLU32.DLL KERNEL32.DLL MSVCRT.DLL OPENGL32.DLL USER32.DLL WINMM.DLL" ] || e2e_fail "imports changed"
# A release build: its version information carries no debug flag.
(cd "$e2e_work/data" && e2e_probe version quibo.exe) >"$e2e_work/version" || e2e_fail "no version information"
grep -q '^fixed .* flags=0x0 ' "$e2e_work/version" || e2e_fail "not a release build: $(head -n1 "$e2e_work/version")"

# The readme: every line ends in CR LF, and it tells a player what the game
# is, its keys and where it must run.
readme=$e2e_work/data/readme.txt
[ -s "$readme" ] || e2e_fail "no readme.txt in the zip"
lines=$(wc -l <"$readme")
[ "$(grep -c $'\r$' "$readme")" = "$lines" ] || e2e_fail "readme.txt has lines without CR LF"
[ "$(tail -c 2 "$readme" | od -An -tx1 | tr -d ' ')" = 0d0a ] || e2e_fail "readme.txt does not end with CR LF"
[ "$(tr -cd '\r' <"$readme" | wc -c)" = "$lines" ] || e2e_fail "readme.txt has a CR that ends no line"
text=$(tr -s ' \r\n' ' ' <"$readme")
for phrase in \
    "first-person 3D arena game" \
    "Left / Right arrow turn left / right" \
    "Up / Down arrow walk forward / back" \
    "Ctrl + Left / Right, or Z / X side step left / right" \
    "+ or = brighter light" \
    "- or _ darker light" \
    "Space new game, after a robot has caught you" \
    "Esc quit" \
    "You must turn (Left or Right) at least once before you can walk." \
    "from the folder it is started in" \
    "a shortcut whose \"Start in\" is that folder" \
    "The game keeps nothing between runs" \
    "asks Windows for a 1 ms timer resolution (through winmm.dll" \
    "the MIT licence: see LICENSE.txt. Copyright (c) 2026 the Quibo developers."; do
  [[ "$text" == *"$phrase"* ]] || e2e_fail "readme.txt does not say \"$phrase\""
done

# The licence: the repository's LICENSE, with CR LF line ends.
license=$e2e_work/data/LICENSE.txt
[ -s "$license" ] || e2e_fail "no LICENSE.txt in the zip"
lines=$(wc -l <"$license")
[ "$(grep -c $'\r$' "$license")" = "$lines" ] || e2e_fail "LICENSE.txt has lines without CR LF"
[ "$(tr -cd '\r' <"$license" | wc -c)" = "$lines" ] || e2e_fail "LICENSE.txt has a CR that ends no line"
tr -d '\r' <"$license" | cmp -s - "$(dirname "$0")/../../LICENSE" || e2e_fail "LICENSE.txt is not the repository's LICENSE"

e2e_wine_start
e2e_wine_pass_dialog
# A robot's first prize shows in the title only once the models and textures loaded.
e2e_wine_window "Quibo! You 0 : Robots 1 !" >/dev/null || e2e_fail "the unzipped game does not play"
e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "exit code $e2e_game_rc after Esc"
echo PASS
