"""The web page's timings in headless chromium, on chromium's own software
WebGL and on Mesa's llvmpipe.

  web_bench.py PAGE_DIR RUNS
      from the start of the page's navigation to its first frame, and
      milliseconds per frame in trace mode (the game run as fast as the page
      can, one tick and one frame each). One line per figure: NAME MEDIAN MIN MAX.
  web_bench.py --timedemo PAGE_DIR RUNS DEMO...
      each demo timed with ?timedemo= (its own size holds). One line per run:
      PROGRAM SIZE FRAMES_A_SECOND, PROGRAM page-swiftshader or page-llvmpipe.
"""

import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "browser"))
import cdp  # noqa: E402

TICKS = 300
RENDERERS = {"swiftshader": None, "llvmpipe": ["--use-angle=gl-egl", "--ignore-gpu-blocklist"]}
FPS = re.compile(r": (\d+\.\d) frames a second ")


def spread(values):
    values = sorted(values)
    return "%.2f %.2f %.2f" % (values[(len(values) - 1) // 2], values[0], values[-1])


def on_each_renderer(page, prepare, measure):
    """A copy of the page in a temporary folder (prepare(site) puts in what the
    runs read), served on 127.0.0.1; measure(browser, url, renderer) in one
    browser per renderer."""
    work = tempfile.mkdtemp(prefix="quibo-web-bench-")
    try:
        site = os.path.join(work, "site")
        shutil.copytree(page, site)
        prepare(site)
        server = cdp.PageServer(site)
        for renderer, flags in RENDERERS.items():
            browser = cdp.Browser(os.path.join(work, renderer), flags)
            try:
                measure(browser, server.url, renderer)
            finally:
                browser.close()
        server.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def trace_figures(page, runs):
    def prepare(site):
        # Turning and walking: the robots and the prize come in and out of view.
        with open(os.path.join(site, "bench.txt"), "w") as f:
            f.write("down 39\ntick 40\nup 39\ndown 38\ntick 60\nup 38\ndown 37\ntick %d\n" % (TICKS - 100))

    def measure(browser, url, renderer):
        figures = {}
        for size in ("640x480", "1024x768"):
            for _ in range(runs):
                browser.open("%sindex.html?script=bench.txt&trace=1&size=%s" % (url, size))
                browser.wait_for("document.title === 'Quibo trace done'", "the run")
                first = float(browser.evaluate("document.body.dataset.firstFrameMs"))
                ms = float(browser.evaluate("document.body.dataset.traceMs")) / TICKS
                figures.setdefault("load_to_first_frame_ms_%s" % renderer, []).append(first)
                figures.setdefault("frame_ms_%s_%s" % (size, renderer), []).append(ms)
        for name, values in figures.items():
            print(name, spread(values))

    on_each_renderer(page, prepare, measure)


def demo_size(path):
    with open(path) as f:
        for line in f:
            if line.startswith("# size "):
                return line.split()[2]
    raise SystemExit("web_bench.py: %s has no size" % path)


def timedemo_figures(page, runs, demos):
    names = [("demo%d.txt" % i, demo_size(demo)) for i, demo in enumerate(demos)]

    def prepare(site):
        for (name, _), demo in zip(names, demos):
            shutil.copy(demo, os.path.join(site, name))

    def measure(browser, url, renderer):
        for _ in range(runs):
            for name, size in names:
                browser.open("%sindex.html?timedemo=%s" % (url, name))
                browser.wait_for("document.title === 'Quibo timedemo done'", "the timed demo", limit=600)
                line = browser.evaluate("document.getElementById('timedemo-result').textContent")
                match = FPS.search(line or "")
                if not match:
                    raise SystemExit("web_bench.py: %s on %s gave %r" % (name, renderer, line))
                print("page-%s %s %s" % (renderer, size, match.group(1)), flush=True)

    on_each_renderer(page, prepare, measure)


def main():
    if sys.argv[1] == "--timedemo":
        timedemo_figures(sys.argv[2], int(sys.argv[3]), sys.argv[4:])
    else:
        trace_figures(sys.argv[1], int(sys.argv[2]))


if __name__ == "__main__":
    main()
