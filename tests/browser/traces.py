"""Pictures for the browser tests: the ticks worth a picture in a trace, and
pictures compared pixel by pixel. Demos, the replay tool's runs and a
trace's fields are the shared toolkit's (tools/demos/demos.py)."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "demos"))
from demos import ALIVE, TICK, robot_in_view, trace_rows  # noqa: E402


def frame_ticks(trace_text):
    """A tick with a robot in view while playing, and one during the flicker."""
    rows = trace_rows(trace_text)
    playing = [int(r[TICK]) for r in rows if r[ALIVE] == "1" and robot_in_view(r) and int(r[TICK]) > 5]
    flicker = [int(r[TICK]) for r in rows if r[ALIVE] == "0"]
    if not playing or not flicker:
        raise AssertionError("the script shows no robot in view (%d) or no flicker (%d)" % (len(playing), len(flicker)))
    return playing[len(playing) // 2], flicker[len(flicker) // 2]


def rgb_pixels(png_path, width, height):
    """The picture's RGB bytes, top row first."""
    data = subprocess.run(["/usr/bin/convert", png_path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True, timeout=120).stdout
    if len(data) != width * height * 3:
        raise AssertionError("%s is not %d x %d" % (png_path, width, height))
    return data


def share_within(a, b, tolerance):
    """The share of pixels whose every channel is within the tolerance, and
    the largest difference of any channel."""
    pixels = len(a) // 3
    close = 0
    worst = 0
    for i in range(0, len(a), 3):
        d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        if d <= tolerance:
            close += 1
        elif d > worst:
            worst = d
    return close / pixels, worst
