"""The web page's timings in headless chromium, on chromium's own software
WebGL and on Mesa's llvmpipe.

  web_bench.py PAGE_DIR RUNS PACE_RUNS PLAY_SCRIPT QUIBO_REPLAY DATA_DIR
      from the start of the page's navigation to its first frame;
      milliseconds per frame in trace mode (the game run as fast as the page
      can, one tick and one frame each); and the pace of live play: a demo of
      30 s of play (3000 ticks) played at the page's own pace, in ticks a
      second from its 100th tick to its last, with the processor time of all
      of chromium's processes meanwhile, in per cent of one core; and the KB
      a first load takes on the wire. One line per figure: NAME MEDIAN MIN MAX.
  web_bench.py --timedemo PAGE_DIR RUNS DEMO...
      each demo timed with ?timedemo= (its own size holds). One line per run:
      PROGRAM SIZE FRAMES_A_SECOND, PROGRAM page-swiftshader or page-llvmpipe.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "browser"))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "demos"))
import cdp  # noqa: E402
import demos  # noqa: E402

TICKS = 300
PACE_TICKS = 3000
RENDERERS = {"swiftshader": None, "llvmpipe": ["--use-angle=gl-egl", "--ignore-gpu-blocklist"]}


def spread(values):
    values = sorted(values)
    return "%.2f %.2f %.2f" % (values[(len(values) - 1) // 2], values[0], values[-1])


def processor_seconds(root_pid):
    """User and system time of a process and all its descendants still running."""
    ticks = os.sysconf("SC_CLK_TCK")
    parents = {}
    times = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(name)] = int(fields[1])
        times[int(name)] = (int(fields[11]) + int(fields[12])) / ticks
    total = 0.0
    for pid, seconds in times.items():
        at = pid
        while at in parents and at != root_pid:
            at = parents[at]
        if at == root_pid:
            total += seconds
    return total


def pace_demo(site, play_script, replay, data):
    """30 s of live play as a demo the page plays: the benchmark's 4 s of play
    (turns, walks, prizes), a capture and a new game, over and over."""
    play = subprocess.run([play_script, "400"], capture_output=True, check=True).stdout.decode()
    script = (play + "tick 30\nchar 32\n") * 6 + "tick %d\n" % (PACE_TICKS - 6 * 430)
    script_path = os.path.join(site, "pace-script.txt")
    with open(script_path, "w") as f:
        f.write(script)
    demos.record(replay, data, script_path, os.path.join(site, "pace.txt"))


def first_load_bytes(work, site, runs):
    """Bytes a static server that compresses nothing sends for a first load
    (headers included): a new browser profile each run, until the form is up
    and the offline copy holds the build."""
    values = []
    for run in range(runs):
        server = cdp.PageServer(site)
        browser = cdp.Browser(os.path.join(work, "first-%d" % run), offline_copy=True)
        try:
            browser.open(server.url + "index.html")
            browser.wait_for("!document.getElementById('setup').hidden", "the form")
            browser.wait_for("(async () => (await caches.keys()).length === 1 && !!navigator.serviceWorker.controller)()",
                             "the offline copy")
            values.append(server.bytes_sent() / 1024)
        finally:
            browser.close()
            server.close()
    return values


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


def trace_figures(page, runs, pace_runs, play_script, replay, data):
    def prepare(site):
        # Turning and walking: the robots and the prize come in and out of view.
        with open(os.path.join(site, "bench.txt"), "w") as f:
            f.write("down 39\ntick 40\nup 39\ndown 38\ntick 60\nup 38\ndown 37\ntick %d\n" % (TICKS - 100))
        pace_demo(site, play_script, replay, data)
        print("first_load_kb", spread(first_load_bytes(os.path.dirname(site), site, runs)))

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
        for _ in range(pace_runs):
            browser.open(url + "index.html?demo=pace.txt")
            # From the 100th tick to the last: start-up's first frames left out.
            browser.wait_for("QuiboPage.ticks >= 100", "the first ticks")
            cpu_start, wall_start = processor_seconds(browser.process.pid), time.monotonic()
            first = browser.evaluate("[QuiboPage.ticks, QuiboPage.lastTicksMs]")
            code = browser.wait_for("document.body.dataset.exitCode", "the demo's end", limit=300)
            cpu_end, wall_end = processor_seconds(browser.process.pid), time.monotonic()
            if code != "0":
                raise RuntimeError("the pace demo failed: " + browser.evaluate("document.body.innerText"))
            last = browser.evaluate("[QuiboPage.ticks, QuiboPage.lastTicksMs]")
            figures.setdefault("pace_ticks_per_s_%s" % renderer, []).append(
                (last[0] - first[0]) * 1000 / (last[1] - first[1]))
            figures.setdefault("pace_cpu_percent_%s" % renderer, []).append(
                100 * (cpu_end - cpu_start) / (wall_end - wall_start))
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
                match = re.match(demos.RESULT_LINE, line or "")
                if not match:
                    raise SystemExit("web_bench.py: %s on %s gave %r" % (name, renderer, line))
                print("page-%s %s %s" % (renderer, size, match.group(2)), flush=True)

    on_each_renderer(page, prepare, measure)


def main():
    if sys.argv[1] == "--timedemo":
        timedemo_figures(sys.argv[2], int(sys.argv[3]), sys.argv[4:])
    else:
        trace_figures(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), *sys.argv[4:7])


if __name__ == "__main__":
    main()
