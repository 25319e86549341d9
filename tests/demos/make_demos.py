"""Makes the tests' committed demos from their scripts in this folder: each
script is played by the replay tool with the product's own recorder on, so a
committed demo is the game as the programs record it, never written by hand.
With --check, nothing is written: the test fails unless every committed
demo equals what its script makes now.

usage: make_demos.py [--check] QUIBO_REPLAY DATA_DIR
"""

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "demos"))
import demos  # noqa: E402

# Each script here and the demo it makes, from the top of the tree.
DEMOS = [
    ("short.txt", "tests/e2e/short_demo.txt"),
    ("page_short.txt", "tests/browser/demos/short.txt"),
    ("page_long.txt", "tests/browser/demos/long.txt"),
]


def main(argv):
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
    if len(argv) != 2:
        sys.exit(__doc__)
    replay, data = argv
    top = os.path.join(HERE, "..", "..")
    stale = []
    with tempfile.TemporaryDirectory() as work:
        for script, committed in DEMOS:
            made = os.path.join(work, os.path.basename(committed))
            demos.record(replay, data, os.path.join(HERE, script), made)
            if demos.verify(replay, data, made).returncode != 0:
                sys.exit("make_demos.py: the demo of %s does not verify" % script)
            text = demos.read(made)
            path = os.path.join(top, committed)
            if check:
                if not os.path.exists(path) or demos.read(path) != text:
                    stale.append(committed)
            else:
                demos.write(path, text)
                print("make_demos.py: %s from %s" % (committed, script))
    if stale:
        sys.exit("FAIL: not what its script makes (tests/demos/make_demos.py writes it anew): " + ", ".join(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
