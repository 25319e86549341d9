#!/usr/bin/env bash
# The Linux program built with AddressSanitizer and UndefinedBehaviorSanitizer
# plays 30 s of random keys (the game's and others, held for random times),
# then Esc: exit code 0 and no report of either, nor of LeakSanitizer beyond
# the system libraries' own leaks in tests/lsan.supp.
source "$(dirname "$0")/e2e_lib.sh"
export LSAN_OPTIONS=suppressions=$E2E_LSAN_SUPPRESSIONS
export UBSAN_OPTIONS=print_stacktrace=1

e2e_begin --display 1024x768 --data E2E_LSAN_SUPPRESSIONS
# Mesa's driver is unloaded when the display closes, before the leak check:
# its frames would have no library name for tests/lsan.supp to match. Loaded
# from the start (after the sanitizer's runtime, which must come first), it
# stays to the end.
asan_runtime=$(ldd "$E2E_LINUX" | awk '/libasan/ { print $3 }')
driver=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
[ -f "$asan_runtime" ] && [ -f "$driver" ] || e2e_fail "no sanitizer runtime ($asan_runtime) or Mesa driver ($driver)"
e2e_start_game env LD_PRELOAD="$asan_runtime $driver" "$E2E_LINUX"
game=$(e2e_pass_dialog)
seed=${QUIBO_KEYS_SEED:-$$}
echo "random keys from seed $seed"
RANDOM=$seed
keys=(Left Right Up Down Control_L z x plus equal minus underscore space a KP_4 Shift_L)
end=$((SECONDS + 30))
xdotool windowfocus --sync "$game" || e2e_fail "no focus for the game: $(cat "$e2e_work/game.log")"
while [ "$SECONDS" -lt "$end" ]; do
  [ -s "$e2e_work/rc" ] && e2e_fail "the game ended during play: $(cat "$e2e_work/rc"): $(cat "$e2e_work/game.log")"
  key=${keys[RANDOM % ${#keys[@]}]}
  xdotool keydown "$key"
  sleep "0.$((RANDOM % 4))"
  xdotool keyup "$key"
done
e2e_keys "$game" Escape
e2e_wait_for 120 test -s "$e2e_work/rc" || e2e_fail "Esc did not end the game"
[ "$(cat "$e2e_work/rc")" = 0 ] || e2e_fail "exit code $(cat "$e2e_work/rc"): $(cat "$e2e_work/game.log")"
! grep -E 'Sanitizer|runtime error' "$e2e_work/game.log" || e2e_fail "a sanitizer report"
echo PASS
