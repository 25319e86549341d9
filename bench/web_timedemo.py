"""Times the bench's demo on the web page (?timedemo=URL) in headless
chromium, on chromium's own software WebGL and on Mesa's llvmpipe. Prints one
line per run: PROGRAM SIZE FRAMES_A_SECOND, PROGRAM page-swiftshader or
page-llvmpipe.

usage: web_timedemo.py PAGE_DIR RUNS DEMO...   (each demo's own size holds)
"""

import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "browser"))
import cdp  # noqa: E402

RENDERERS = {"swiftshader": None, "llvmpipe": ["--use-angle=gl-egl", "--ignore-gpu-blocklist"]}
FPS = re.compile(r": (\d+\.\d) frames a second ")


def demo_size(path):
    with open(path) as f:
        for line in f:
            if line.startswith("# size "):
                return line.split()[2]
    raise SystemExit("web_timedemo.py: %s has no size" % path)


def main():
    page, runs, demos = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    work = tempfile.mkdtemp(prefix="quibo-web-timedemo-")
    try:
        site = os.path.join(work, "site")
        shutil.copytree(page, site)
        names = []
        for i, demo in enumerate(demos):
            names.append(("demo%d.txt" % i, demo_size(demo)))
            shutil.copy(demo, os.path.join(site, names[-1][0]))
        server = cdp.PageServer(site)
        for renderer, flags in RENDERERS.items():
            browser = cdp.Browser(os.path.join(work, renderer), flags)
            try:
                for _ in range(runs):
                    for name, size in names:
                        browser.open("%sindex.html?timedemo=%s" % (server.url, name))
                        browser.wait_for("document.title === 'Quibo timedemo done'", "the timed demo", limit=600)
                        line = browser.evaluate("document.getElementById('timedemo-result').textContent")
                        match = FPS.search(line or "")
                        if not match:
                            raise SystemExit("web_timedemo.py: %s on %s gave %r" % (name, renderer, line))
                        print("page-%s %s %s" % (renderer, size, match.group(1)), flush=True)
            finally:
                browser.close()
        server.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
