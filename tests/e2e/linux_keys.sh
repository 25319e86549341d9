#!/usr/bin/env bash
# Held keys and typed commands reach the game as the Windows program gets
# them with the US layout: the right arrow and, with NumLock off, the
# keypad's 4 turn the view; "-" darkens and "+" brightens the lit robots,
# while Ctrl with "+", "=" or keypad "+", and Ctrl+Alt with "=", type no
# command; Ctrl+Space starts a new game after a capture and Ctrl+"[" is Esc.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data
# The pictures are the game's own: the caught notice's black box would count
# as dark robots.
e2e_start_game "$E2E_LINUX" --no-notices
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "no robots' score"
xdotool windowfocus --sync "$game"

# Two pictures without a key differ only where robots and prize move (and by
# the faint red flicker after a capture, which the fuzz hides); turning moves
# everything. Standing still, the player is caught within a few seconds and
# from then on the view stays put: the pictures are taken once it has.
fuzz=30%
still=
settled() {
  e2e_shot "$game" "$e2e_work/still1.png"
  sleep 0.2
  e2e_shot "$game" "$e2e_work/still2.png"
  still=$(compare -fuzz $fuzz -metric AE "$e2e_work/still1.png" "$e2e_work/still2.png" null: 2>&1)
  awk -v s="$still" 'BEGIN { exit !(s * 5 < 5000) }'
}
e2e_wait settled || e2e_fail "the view never stood still ($still pixels changed)"
# Held until the view has turned: how far a given time turns it depends on
# the machine's timer, and a near-full turn looks like none.
turned=
has_turned() {
  e2e_shot "$game" "$e2e_work/turned.png"
  turned=$(compare -fuzz $fuzz -metric AE "$e2e_work/still2.png" "$e2e_work/turned.png" null: 2>&1)
  awk -v s="$still" -v t="$turned" 'BEGIN { exit !(t > 5000 && t > 5 * s) }'
}
xdotool keydown Right
ok=0
e2e_wait has_turned || ok=$?
xdotool keyup Right
[ "$ok" = 0 ] || e2e_fail "the right arrow did not turn the view ($still pixels changed standing, $turned turning)"
e2e_wait settled || e2e_fail "the view never stood still again ($still pixels changed)"
xdotool keydown KP_Left
ok=0
e2e_wait has_turned || ok=$?
xdotool keyup KP_Left
[ "$ok" = 0 ] || e2e_fail "the keypad's 4 did not turn the view ($still pixels changed standing, $turned turning)"

# Only the robots and the prize are lit. Walking back (after a turn has set the
# step) keeps the hunting robot in front.
e2e_hold Left 0.05
# Six brighter commands would bring the light to full, and five darker ones
# would leave it at half: the robot is dark only if none of these typed one.
for key in ctrl+plus ctrl+equal ctrl+KP_Add ctrl+alt+equal; do
  xdotool key --delay 10 $key $key $key $key $key $key
done
xdotool key --delay 10 minus minus minus minus minus
game_shot() { e2e_shot "$game" "$1"; }
e2e_light_test game_shot 300 10 5 "did Ctrl type a command?"

# Ctrl+Space is Space: pressed until the caught player's new game puts the
# score back to 0.
new_game=
key_resets() { e2e_keys "$game" ctrl+space && e2e_wait_for 1 e2e_title_is "$game" "Quibo! You 0 : Robots 0 !"; }
e2e_wait key_resets && new_game=1
[ -n "$new_game" ] || e2e_fail "Ctrl+Space after a capture did not start a new game"

e2e_keys "$game" ctrl+bracketleft
rc=$(e2e_wait_exit) || e2e_fail "Ctrl+[ did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after Ctrl+["
echo PASS
