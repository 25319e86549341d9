#!/usr/bin/env bash
# The close box ends the program with exit code 0 and takes the window away.
set -u
source "$(dirname "$0")/linux_lib.sh"
program=$1
data=$2
close_window=$3

e2e_start_display 1024x768
e2e_copy_data "$data"
e2e_start_game "$program"
game=$(e2e_pass_dialog)
e2e_wait_title "$game" "Quibo! You 0 : Robots 0 !" || e2e_fail "no score title"
"$close_window" "$game" || e2e_fail "close request not sent"
rc=$(e2e_wait_exit) || e2e_fail "the close box did not end the game"
[ "$rc" = 0 ] || e2e_fail "exit code $rc after the close box"
e2e_wait_gone '^Quibo' || e2e_fail "a window is left after the end"
echo PASS
