"""What every browser test shares: the page served from a copy in the test's
own temporary folder, one headless chromium per test class, real key events,
waits that poll, the replay tool as the reference.

PAGE_DIR, QUIBO_REPLAY and DATA_DIR are the first three arguments of the test
command (browser_test.py)."""

import base64
import os
import shutil
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "browser"))

import cdp  # noqa: E402
import traces  # noqa: E402

PAGE, REPLAY, DATA = (os.path.abspath(a) for a in sys.argv[1:4])
# Kept after the run: the screenshots of the page on a phone and a desktop.
ARTEFACTS = os.path.join(os.path.dirname(PAGE), "browser-artefacts")

# Software WebGL on Mesa's llvmpipe (what the replay tool draws with), for the
# pictures; the other tests run on chromium's own software WebGL.
LLVMPIPE_FLAGS = ["--use-angle=gl-egl", "--ignore-gpu-blocklist"]

RESOLUTIONS = [(320, 240), (400, 300), (640, 480), (800, 600), (1024, 768)]

# DOM keys: windows virtual-key code, key, code.
RIGHT = (39, "ArrowRight", "ArrowRight")
LEFT = (37, "ArrowLeft", "ArrowLeft")
UP = (38, "ArrowUp", "ArrowUp")
DOWN = (40, "ArrowDown", "ArrowDown")
TAB = (9, "Tab", "Tab")
ENTER = (13, "Enter", "Enter")
ESCAPE = (27, "Escape", "Escape")
SPACE = (32, " ", "Space")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    if read(path) != text:
        raise AssertionError("cannot write " + path)


def full_screen_script(script):
    """The script for full screen: the results box after each Space, its ok 20 ticks later."""
    return script.replace("char 32\n", "char 32\ntick 20\nok\n")


class PageTest(unittest.TestCase):
    """One browser and one page server per class, in a fresh temporary folder."""

    gpu_flags = None

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quibo-browser-")
        cls.site = os.path.join(cls.work, "site")
        shutil.copytree(PAGE, cls.site)
        cls.server = cdp.PageServer(cls.site)
        cls.browser = cdp.Browser(cls.work, cls.gpu_flags)
        cls.downloads = os.path.join(cls.work, "downloads")
        os.makedirs(cls.downloads)
        cls.browser.browser_call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def put(self, name, text):
        """A file the page can fetch, and its path here."""
        path = os.path.join(self.site, name)
        write(path, text)
        return path

    def trace(self, script_name, size=(640, 480), full_screen=0, save=()):
        """The page's trace of a script or demo, with the frames asked for as PNG files."""
        b = self.browser
        b.open("%sindex.html?script=%s&trace=1&size=%dx%d&fullscreen=%d&save=%s" % (
            self.server.url, script_name, size[0], size[1], full_screen, ",".join(map(str, save))))
        b.wait_for("document.title === 'Quibo trace done' || document.body.dataset.exitCode", "the trace")
        self.assertEqual(b.evaluate("document.title"), "Quibo trace done", b.evaluate("document.body.innerText"))
        frames = {}
        for tick in save:
            url = b.evaluate("QuiboPage.frames[%d] || ''" % tick)
            self.assertTrue(url.startswith("data:image/png;base64,"), "no frame for tick %d" % tick)
            path = os.path.join(self.work, "page-%d.png" % tick)
            with open(path, "wb") as f:
                f.write(base64.b64decode(url.split(",", 1)[1]))
            frames[tick] = path
        return b.evaluate("document.getElementById('trace').textContent"), frames

    def start_page(self, query=""):
        self.browser.open(self.server.url + "index.html" + query)

    def press(self, key, modifiers=0, text=None):
        self.browser.key(*key, down=True, modifiers=modifiers, text=text)
        self.browser.key(*key, down=False, modifiers=modifiers)

    def frames_drawn(self):
        return self.browser.evaluate("QuiboPage.framesDrawn")

    def hold(self, key, frames):
        """Holds a key down while the game draws the given number of frames."""
        start = self.frames_drawn()
        self.browser.key(*key, down=True)
        self.browser.wait_for("QuiboPage.framesDrawn >= %d" % (start + frames), "%d frames" % frames)
        self.browser.key(*key, down=False)

    def wait_title(self, title):
        self.browser.wait_for("document.title === %r" % title, "the title " + title)

    def wait_end(self):
        code = self.browser.wait_for("document.body.dataset.exitCode", "the game's end")
        return int(code)

    def downloaded(self, name, before):
        """The file the page downloaded last, once complete."""
        path = os.path.join(self.downloads, name)
        deadline = time.time() + 60
        while time.time() < deadline:
            if os.path.exists(path) and os.path.getmtime(path) > before and not any(
                    f.endswith(".crdownload") for f in os.listdir(self.downloads)):
                return path
            time.sleep(0.1)
        raise AssertionError("no download %s; folder has %s" % (name, os.listdir(self.downloads)))

    def verify(self, demo_path):
        return traces.replay(REPLAY, DATA, demo_path, "--verify", check=False)
