#!/usr/bin/env bash
# The play command on a fresh clone (the checkout's files without its builds
# and what .gitignore leaves out, as a clone holds them; git itself is no
# package the checkout needs), then the README's install lines into a staging
# folder: the play build looks for none of the test packages, installs the
# program, its data, desktop entry, icons and manual page, and builds the
# replay and report tools, which work.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_SOURCE

clone=$e2e_work/clone
mkdir -p "$clone" || e2e_fail "no folder for the clone"
tar -C "$E2E_SOURCE" --exclude=./.git --exclude='./build*' --exclude=./tests/fuzz/corpus-work --exclude='*.swp' -cf - . |
  tar -xf - -C "$clone" || e2e_fail "cannot copy the checkout"

# Without a display the play command builds the game and starts it far
# enough to say that there is none.
rc=0
(cd "$clone" && env -u DISPLAY -u WAYLAND_DISPLAY timeout "$e2e_program_limit" bash tools/play) >"$e2e_work/play.log" 2>&1 || rc=$?
[ "$rc" = 1 ] || e2e_fail "the play command ended with $rc: $(tail -20 "$e2e_work/play.log")"
[ "$(tail -n 1 "$e2e_work/play.log")" = "quibo: cannot open a display: DISPLAY is not set" ] ||
  e2e_fail "the play command did not start the game: $(tail -20 "$e2e_work/play.log")"
for name in GTest_DIR benchmark_DIR QUIBO_MPFR_LIBRARY QUIBO_GMP_LIBRARY; do
  grep -q "^$name:" "$clone/build/CMakeCache.txt" && e2e_fail "the play build looks for $name"
done

# The README's lines, into a staging folder.
readme_line() { grep -m1 -E "^$1" "$clone/README.md"; }
install_line=$(readme_line 'cmake --install build --prefix /usr/local$') || e2e_fail "the README has no install line"
tools_line=$(readme_line 'cmake --build build --target quibo-replay quibo-report$') || e2e_fail "the README has no tools line"
stage=$e2e_work/stage
(cd "$clone" && DESTDIR=$stage $install_line) >"$e2e_work/install.log" 2>&1 ||
  e2e_fail "$install_line failed: $(tail -20 "$e2e_work/install.log")"
for f in games/quibo libexec/quibo/quibo share/man/man6/quibo.6.gz share/applications/quibo.desktop \
  share/icons/hicolor/32x32/apps/quibo.png share/icons/hicolor/256x256/apps/quibo.png share/quibo/robot.wrl; do
  [ -s "$stage/usr/local/$f" ] || e2e_fail "the install has no $f"
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$stage/usr/local/share/man/man6/quibo.6.gz" >"$e2e_work/man.txt" 2>&1 ||
  e2e_fail "the installed manual page does not read: $(cat "$e2e_work/man.txt")"
grep -q 'XDG_CONFIG_HOME' "$e2e_work/man.txt" || e2e_fail "the installed manual page is not this one"
(cd "$clone" && $tools_line) >"$e2e_work/tools.log" 2>&1 || e2e_fail "$tools_line failed: $(tail -20 "$e2e_work/tools.log")"
echo 'down 39 tick 3' | timeout "$e2e_program_limit" "$clone/build/tools/replay/quibo-replay" --data "$clone/data" \
  >"$e2e_work/trace.txt" 2>&1 || e2e_fail "the replay tool does not run: $(cat "$e2e_work/trace.txt")"
[ "$(grep -c '^tick ' "$e2e_work/trace.txt")" = 3 ] || e2e_fail "the replay tool's trace: $(cat "$e2e_work/trace.txt")"
(cd "$e2e_work" && timeout "$e2e_program_limit" "$clone/build/tools/report/quibo-report" "$clone/data/robot.wrl") \
  >"$e2e_work/report.log" 2>&1 || e2e_fail "the report tool does not run: $(cat "$e2e_work/report.log")"
[ -s "$e2e_work/Tessora LOG.txt" ] || e2e_fail "the report tool wrote no report"
echo PASS
