# Timed demos for the end-to-end tests of every program: a short demo cut
# from the bench's, the same with a checkpoint changed, and the result line.
# Sourced, not run.

# The result line; its first group is the frame count.
timedemo_result='^([0-9]+) frames in [0-9]+\.[0-9]{3} s: [0-9]+\.[0-9] frames a second \(slowest [0-9]+\.[0-9] ms, 99th percentile [0-9]+\.[0-9] ms\)$'

# timedemo_cut DEMO TICK OUT: the demo up to its checkpoint of TICK, where Esc
# ends it: a whole demo of TICK ticks.
timedemo_cut() {
  awk -v tick="$2" '
    { print }
    $1 == "#" && $2 == "checkpoint" && $3 == tick { print "char 27"; found = 1; exit }
    END { exit !found }' "$1" >"$3"
}

# timedemo_change DEMO TICK OUT: the demo with the hash of its checkpoint of
# TICK changed; prints that checkpoint's line number.
timedemo_change() {
  awk -v tick="$2" '
    $1 == "#" && $2 == "checkpoint" && $3 == tick && !found {
      $6 = $6 == "0000000000000000" ? "0000000000000001" : "0000000000000000"
      found = NR
    }
    { print }
    END { if (!found) exit 1; print found > "/dev/stderr" }' "$1" 2>&1 >"$3"
}

# timedemo_frames LINE: the frame count of a result line; fails for any other line.
timedemo_frames() {
  [[ "$1" =~ $timedemo_result ]] && echo "${BASH_REMATCH[1]}"
}
