#!/usr/bin/env bash
# The Debian package: made from the install rules with its dependencies read
# from the program, free of lintian errors, installable by apt, and installed
# into a scratch root of its own (never the machine's package database),
# where the menu entry starts the game; removed, it leaves nothing behind.
set -u
source "$(dirname "$0")/linux_lib.sh"
build=$1
version=$2

cpack -G DEB -B "$e2e_work/out" --config "$build/CPackConfig.cmake" >"$e2e_work/cpack.log" 2>&1 ||
    e2e_fail "cpack failed: $(cat "$e2e_work/cpack.log")"
deb="$e2e_work/out/quibo_${version}_amd64.deb"
[ -f "$deb" ] || e2e_fail "no quibo_${version}_amd64.deb: $(ls "$e2e_work/out")"
[ "$(dpkg-deb -f "$deb" Package)_$(dpkg-deb -f "$deb" Version)_$(dpkg-deb -f "$deb" Architecture)" = \
    "quibo_${version}_amd64" ] || e2e_fail "the control fields do not match the file name"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libfltk1.3 libpng16-16 libstdc++6; do
    [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || e2e_fail "Depends lacks $lib: $depends"
done

lintian --fail-on error "$deb" >"$e2e_work/lintian.log" 2>&1 || e2e_fail "lintian: $(cat "$e2e_work/lintian.log")"

# apt takes the file as it is and finds every dependency (a simulation, with
# caches of its own in memory).
apt-get install -s -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= "$deb" >"$e2e_work/apt.log" 2>&1 ||
    e2e_fail "apt would not install it: $(cat "$e2e_work/apt.log")"
grep -q "^Inst quibo ($version " "$e2e_work/apt.log" || e2e_fail "apt would not install quibo: $(cat "$e2e_work/apt.log")"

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
    "install ok installed $version" ] || e2e_fail "not installed in the scratch root"

# The menu entry: its command on the PATH the installed tree gives, its icon.
entry="$root/usr/share/applications/quibo.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
ls "$root"/usr/share/icons/hicolor/*/apps/"$icon".png >/dev/null 2>&1 || e2e_fail "no icon $icon"
[ -x "$root/usr/games/$exec_line" ] || e2e_fail "the entry's command $exec_line is not in usr/games"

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
