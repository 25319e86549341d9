"""The web page's timings in headless chromium: from the start of the page's
navigation to its first frame, and milliseconds per frame in trace mode (the
game run as fast as the page can, one tick and one frame each), on chromium's
own software WebGL and on Mesa's llvmpipe. Prints one line per figure:
NAME MEDIAN MIN MAX.

usage: web_bench.py PAGE_DIR RUNS
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "browser"))
import cdp  # noqa: E402

TICKS = 300
RENDERERS = {"swiftshader": None, "llvmpipe": ["--use-angle=gl-egl", "--ignore-gpu-blocklist"]}


def spread(values):
    values = sorted(values)
    return "%.2f %.2f %.2f" % (values[(len(values) - 1) // 2], values[0], values[-1])


def main():
    page, runs = sys.argv[1], int(sys.argv[2])
    work = tempfile.mkdtemp(prefix="quibo-web-bench-")
    try:
        site = os.path.join(work, "site")
        shutil.copytree(page, site)
        # Turning and walking: the robots and the prize come in and out of view.
        with open(os.path.join(site, "bench.txt"), "w") as f:
            f.write("down 39\ntick 40\nup 39\ndown 38\ntick 60\nup 38\ndown 37\ntick %d\n" % (TICKS - 100))
        server = cdp.PageServer(site)
        for renderer, flags in RENDERERS.items():
            browser = cdp.Browser(os.path.join(work, renderer), flags)
            try:
                figures = {}
                for size in ("640x480", "1024x768"):
                    for _ in range(runs):
                        browser.open("%sindex.html?script=bench.txt&trace=1&size=%s" % (server.url, size))
                        browser.wait_for("document.title === 'Quibo trace done'", "the run")
                        first = float(browser.evaluate("document.body.dataset.firstFrameMs"))
                        ms = float(browser.evaluate("document.body.dataset.traceMs")) / TICKS
                        figures.setdefault("load_to_first_frame_ms_%s" % renderer, []).append(first)
                        figures.setdefault("frame_ms_%s_%s" % (size, renderer), []).append(ms)
                for name, values in figures.items():
                    print(name, spread(values))
            finally:
                browser.close()
        server.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
