"""Makes the timed demo of the side-by-side rows (bench/timedemo.txt): live
play from play_script (turns, walking, prizes taken, the robots in pursuit),
then the player stands until the robots catch him, watches them from the
ceiling through the flicker, starts a new game with Space and plays on, and
at the end Esc. The script is played by the replay tool with the product's
own recorder on, so the demo is the game as the programs record it; the file
is checked with --verify before it is written.

usage: make_demo.py PLAY_SCRIPT REPLAY DATA_DIR OUT
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "demos"))
import demos  # noqa: E402

# 800 ticks of live play, the capture and 150 ticks watched, 2100 ticks of the new game.
PLAY = ["800", "150", "2100"]


def bench_script(play_script):
    return subprocess.run([play_script] + PLAY, check=True, capture_output=True, text=True).stdout + "char 27\n"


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


def main():
    play_script, replay, data, out_path = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "script.txt")
        with open(script, "w") as f:
            f.write(bench_script(play_script))
        demo = os.path.join(work, "demo.txt")
        played = demos.trace_rows(demos.record(replay, data, script, demo))
        alive = [int(row[demos.ALIVE]) for row in played]
        caught = alive.index(0) if 0 in alive else -1
        if caught < 0 or 1 not in alive[caught:]:
            sys.exit("make_demo.py: the play has no capture and new game after it")
        in_view = sum(robot_in_view(row) for row in played)
        if in_view < 100:
            sys.exit("make_demo.py: a robot is in view for only %d ticks" % in_view)
        verified = demos.verify(replay, data, demo)
        if verified.returncode != 0:
            sys.exit("make_demo.py: the demo does not verify: " + verified.stderr.decode())
        shutil.copyfile(demo, out_path)
    print("make_demo.py: %d ticks, caught at tick %d, a robot in view for %d ticks" %
          (len(played), caught + 1, in_view), file=sys.stderr)


if __name__ == "__main__":
    main()
