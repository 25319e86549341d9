#!/usr/bin/env bash
# The play command's build: configured without the tests, it looks for none of
# the test packages and still builds the program.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_SOURCE

cmake -S "$E2E_SOURCE" -B "$e2e_work/build" -G Ninja -DQUIBO_TESTS=OFF >"$e2e_work/configure.log" 2>&1 ||
  e2e_fail "configure failed: $(cat "$e2e_work/configure.log")"
for name in GTest_DIR benchmark_DIR QUIBO_MPFR_LIBRARY QUIBO_GMP_LIBRARY; do
  grep -q "^$name:" "$e2e_work/build/CMakeCache.txt" && e2e_fail "the play build looks for $name"
done
cmake --build "$e2e_work/build" --target quibo -j 4 >"$e2e_work/build.log" 2>&1 ||
  e2e_fail "build failed: $(tail -20 "$e2e_work/build.log")"
[ -x "$e2e_work/build/shell/sdl/quibo" ] || e2e_fail "no program"
echo PASS
