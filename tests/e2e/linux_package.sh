#!/usr/bin/env bash
# The Debian package: made from the install rules with its dependencies read
# from the program, free of lintian errors, installable by apt, and installed
# into a scratch root of its own (never the machine's package database), with
# its licence and its icons in four sizes, where the menu entry starts the
# game; removed, it leaves nothing behind.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_BUILD E2E_VERSION

cpack -G DEB -B "$e2e_work/out" --config "$E2E_BUILD/CPackConfig.cmake" >"$e2e_work/cpack.log" 2>&1 ||
  e2e_fail "cpack failed: $(cat "$e2e_work/cpack.log")"
deb="$e2e_work/out/quibo_${E2E_VERSION}_amd64.deb"
[ -f "$deb" ] || e2e_fail "no quibo_${E2E_VERSION}_amd64.deb: $(ls "$e2e_work/out")"
[ "$(dpkg-deb -f "$deb" Package)_$(dpkg-deb -f "$deb" Version)_$(dpkg-deb -f "$deb" Architecture)" = \
  "quibo_${E2E_VERSION}_amd64" ] || e2e_fail "the control fields do not match the file name"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libfltk1.3 libpng16-16 libstdc++6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || e2e_fail "Depends lacks $lib: $depends"
done

lintian --fail-on error "$deb" >"$e2e_work/lintian.log" 2>&1 || e2e_fail "lintian: $(cat "$e2e_work/lintian.log")"
# Not a word about the manual page, not even a warning.
! grep -E 'manpage|groff' "$e2e_work/lintian.log" || e2e_fail "lintian on the manual page"

# apt takes the file as it is and finds every dependency (a simulation, with
# caches of its own in memory).
apt-get install -s -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= "$deb" >"$e2e_work/apt.log" 2>&1 ||
  e2e_fail "apt would not install it: $(cat "$e2e_work/apt.log")"
grep -q "^Inst quibo ($E2E_VERSION " "$e2e_work/apt.log" || e2e_fail "apt would not install quibo: $(cat "$e2e_work/apt.log")"

# A scratch root with an empty package database; dpkg runs under fakeroot so
# that an ordinary user can run it too, and logs into the test's own folder.
root="$e2e_work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" ||
  e2e_fail "no scratch root"
: >"$root/var/lib/dpkg/status" && : >"$root/var/lib/dpkg/available" || e2e_fail "no scratch database"
scratch_dpkg() {
  PATH="$PATH:/usr/sbin:/sbin" fakeroot dpkg --root="$root" --log="$e2e_work/dpkg.log" --force-not-root \
    --force-depends "$@" >>"$e2e_work/dpkg.out" 2>&1
}
scratch_dpkg --install "$deb" || e2e_fail "dpkg --install: $(cat "$e2e_work/dpkg.out")"
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status} ${Version}' quibo)" = \
  "install ok installed $E2E_VERSION" ] || e2e_fail "not installed in the scratch root"

# The menu entry: its command on the PATH the installed tree gives, its icon.
entry="$root/usr/share/applications/quibo.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
ls "$root"/usr/share/icons/hicolor/*/apps/"$icon".png >/dev/null 2>&1 || e2e_fail "no icon $icon"
[ -x "$root/usr/games/$exec_line" ] || e2e_fail "the entry's command $exec_line is not in usr/games"

# The licence: the copyright file in Debian's machine-readable form, naming
# Expat, whose text is the repository's LICENSE.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
copyright="$root/usr/share/doc/quibo/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  e2e_fail "the copyright file is not machine-readable: $(head -n 1 "$copyright")"
grep -qx 'Copyright: 2026 the Quibo developers' "$copyright" || e2e_fail "the copyright file names no holder"
[ "$(grep -c '^License: Expat$' "$copyright")" = 2 ] || e2e_fail "the copyright file does not name Expat"
awk 'found { sub(/^ /, ""); if ($0 == ".") $0 = ""; print } $0 == "License: Expat" && ++n == 2 { found = 1 }' \
  "$copyright" >"$e2e_work/license-text"
sed -n '5,$p' "$source_dir/LICENSE" | cmp -s - "$e2e_work/license-text" ||
  e2e_fail "the copyright file's Expat text is not LICENSE's"
# The icon in the four sizes of the Windows program's, each the committed picture.
for icon_file in 16:res/quibo-16.png 32:data/quibo.png 48:res/quibo-48.png 256:res/quibo-256.png; do
  size=${icon_file%%:*}
  cmp -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/quibo.png" "$source_dir/${icon_file#*:}" ||
    e2e_fail "no ${size}x${size} icon $icon_file in hicolor"
done

e2e_start_display 1024x768
PATH="$root/usr/games:$PATH" e2e_start_game_in / sh -c "$exec_line"
game=$(e2e_pass_dialog)
# The score title comes only once the textures and models were found.
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "the packaged game does not play: $(cat "$e2e_work/game.log")"
e2e_keys "$game" Escape
rc=$(e2e_wait_exit) || e2e_fail "Esc did not end the packaged game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Esc"

scratch_dpkg --purge quibo || e2e_fail "dpkg --purge: $(cat "$e2e_work/dpkg.out")"
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/*')
[ -z "$left" ] || e2e_fail "left after removal: $left"
dpkg-query --admindir="$root/var/lib/dpkg" -W quibo >/dev/null 2>&1 && e2e_fail "still known after removal"
echo PASS
