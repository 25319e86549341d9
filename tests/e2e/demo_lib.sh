# Looks at demos and their traces for the end-to-end tests of both programs.
# Sourced, not run.

# demo_last_tick DEMO: the tick of the demo's last checkpoint (0 for none).
demo_last_tick() {
  awk '$1 == "#" && $2 == "checkpoint" { t = $3 } END { print t + 0 }' "$1"
}

# demo_has_checkpoint DEMO TICK: the file already holds the checkpoint of that tick.
demo_has_checkpoint() {
  [ -f "$1" ] && [ "$(demo_last_tick "$1")" -ge "$2" ]
}

# demo_ticks_after_space DEMO TICKS: the file already holds that many ticks
# after its last Space ("char 32"). Counted from the Space itself: the last
# checkpoint can lie well before it on a busy machine.
demo_ticks_after_space() {
  [ -f "$1" ] && awk -v want="$2" '
    $0 == "char 32" { open = 1; n = 0 }
    open && $1 == "tick" { n += ($2 == "" ? 1 : $2) }
    END { exit !(open && n >= want) }' "$1"
}

# demo_missing TRACE: what of a proper game the replay tool's trace lacks, one
# word each; nothing when it has turns (to face along both axes), walking, a
# prize taken, a capture, a prize placed after the flicker began, and a new game.
demo_missing() {
  awk '
    $1 != "tick" { next }
    { a = ($5 % 180 + 180) % 180 }
    a == 90 { xAxis = 1 }
    $5 != 0 && a == 0 { zAxis = 1 }
    $16 == 1 && ($3 != 0 || $4 != 0) { walked = 1 }
    $17 + $18 > 0 { pickup = 1 }
    $16 == 0 && !caught { caught = 1; prizeAtCapture = $9 " " $10 }
    caught && $16 == 1 { newGame = 1 }
    # The flicker draws from the random sequence: a later prize place shows its draws.
    caught && $9 " " $10 != prizeAtCapture { respawned = 1 }
    END {
      if (!xAxis) print "facing-x"
      if (!zAxis) print "facing-z-after-a-turn"
      if (!walked) print "walking"
      if (!pickup) print "pickup"
      if (!caught) print "capture"
      if (!newGame) print "new-game"
      if (!respawned) print "prize-placed-after-the-flicker"
    }' "$1"
}

# demo_change_turn IN OUT: the demo with its first right turn made a left one;
# prints the tick of the first checkpoint after the change, where the game
# must first be seen to differ.
demo_change_turn() {
  awk -v out="$2" '
    !done && $0 == "down 39" { print "down 37" > out; done = 1; next }
    done && !tick && $1 == "#" && $2 == "checkpoint" { tick = $3 }
    { print > out }
    END { if (!done) exit 1; print tick }' "$1"
}
