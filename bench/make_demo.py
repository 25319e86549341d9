"""Makes the timed demo of the side-by-side rows (bench/timedemo.txt): live
play from play_script (turns, walking, prizes taken, the robots in pursuit),
then the player stands until the robots catch him, watches them from the
ceiling through the flicker, starts a new game with Space and plays on, and
at the end Esc. The script runs through the
replay tool, whose trace gives the checkpoints, so the demo is the game the
replay tool plays; the file is checked with --verify before it is written.

usage: make_demo.py PLAY_SCRIPT REPLAY DATA_DIR OUT
"""

import math
import subprocess
import sys
import tempfile

CHECKPOINT_TICKS = 100
FNV_PRIME = 1099511628211
FNV_START = 14695981039346656037
# 800 ticks of live play, the capture and 150 ticks watched, 2100 ticks of the new game.
PLAY = ["800", "150", "2100"]
HEADER = ("# quibo demo version 1\n# program quibo-replay (bench/make_demo.py)\n"
          "# size 640x480\n# filter bilinear\n# fullscreen 0\n")


def bench_script(play_script):
    return subprocess.run([play_script] + PLAY, check=True, capture_output=True, text=True).stdout


def robot_in_view(fields):
    """A robot's centre lies within the view's width: the eye turns by the
    view angle about the vertical and looks down -z; 60 degrees high at 4:3
    is 37.6 degrees either side."""
    x, z, angle = float(fields[2]), float(fields[3]), math.radians(float(fields[4]))
    for i in (18, 21):
        dx, dz = float(fields[i]) - x, float(fields[i + 1]) - z
        side = dx * math.cos(angle) + dz * math.sin(angle)
        ahead = dx * math.sin(angle) - dz * math.cos(angle)
        if ahead > 0 and abs(side) < ahead * math.tan(math.radians(37.6)):
            return True
    return False


def commands(script):
    for line in script.splitlines():
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "tick":
            yield ("tick", int(words[1]) if len(words) > 1 else 1)
        else:
            yield (words[0], " ".join(words[1:]))


def to_demo(script, trace_lines):
    out = [HEADER]
    tick = 0
    run = 0
    hash_ = FNV_START
    scores = (0, 0)

    def flush_run():
        nonlocal run
        if run == 1:
            out.append("tick\n")
        elif run > 1:
            out.append("tick %d\n" % run)
        run = 0

    def checkpoint():
        flush_run()
        out.append("# checkpoint %d %d %d %016x\n" % (tick, scores[0], scores[1], hash_))

    for word, value in commands(script):
        if word != "tick":
            flush_run()
            out.append(("%s %s\n" % (word, value)) if value != "" else word + "\n")
            continue
        for _ in range(value):
            line = trace_lines[tick]
            tick += 1
            for byte in (line + "\n").encode():
                hash_ = ((hash_ ^ byte) * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
            fields = line.split()
            assert int(fields[1]) == tick, line
            scores = (int(fields[16]), int(fields[17]))
            run += 1
            if tick % CHECKPOINT_TICKS == 0:
                checkpoint()
    # The game's end, after its last checkpoint.
    checkpoint()
    out.append("char 27\n")
    return "".join(out), trace_lines[:tick]


def main():
    play_script, replay, data, out_path = sys.argv[1:5]
    script = bench_script(play_script)
    trace = subprocess.run([replay, "--data", data], input=script, check=True, capture_output=True,
                           text=True).stdout.splitlines()
    demo, played = to_demo(script, trace)
    alive = [int(line.split()[15]) for line in played]
    caught = alive.index(0) if 0 in alive else -1
    if caught < 0 or 1 not in alive[caught:]:
        sys.exit("make_demo.py: the play has no capture and new game after it")
    in_view = sum(robot_in_view(line.split()) for line in played)
    if in_view < 100:
        sys.exit("make_demo.py: a robot is in view for only %d ticks" % in_view)
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
        f.write(demo)
        f.flush()
        subprocess.run([replay, "--data", data, "--verify", f.name], check=True, stdout=subprocess.DEVNULL)
    with open(out_path, "w") as f:
        f.write(demo)
    print("make_demo.py: %d ticks, caught at tick %d, a robot in view for %d ticks" %
          (len(played), caught + 1, in_view), file=sys.stderr)


if __name__ == "__main__":
    main()
