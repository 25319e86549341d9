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
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "demos"))

import cdp  # noqa: E402
import demos  # noqa: E402
from demos import read, write  # noqa: E402,F401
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


# Every title the page sets, in order, kept by the page from before its own
# scripts run: a score title may stand for only a few ticks (a robot catches a
# player who stands still within half a second), so a wait that polls the
# title can miss it on a busy machine; the log cannot. The mark is where the
# last title waited for was found, so the waits take the titles in order.
TITLE_LOG = """(() => {
    const title = Object.getOwnPropertyDescriptor(Document.prototype, "title");
    const log = window.quiboTitles = { list: [], mark: 0 };
    Object.defineProperty(Document.prototype, "title", {
        configurable: true,
        get() { return title.get.call(this); },
        set(text) {
            if (log.list[log.list.length - 1] !== String(text)) log.list.push(String(text));
            title.set.call(this, text);
        },
    });
})();"""


def full_screen_script(script):
    """The script for full screen: the results box after each Space, its ok 20 ticks later."""
    return script.replace("char 32\n", "char 32\ntick 20\nok\n")


class PageTest(unittest.TestCase):
    """One browser and one page server per class, in a fresh temporary folder."""

    gpu_flags = None
    # Whether the page's offline copy serves the page (else what a test
    # changes in the served folder reaches it at once).
    offline_copy = False

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quibo-browser-")
        cls.site = os.path.join(cls.work, "site")
        shutil.copytree(PAGE, cls.site)
        cls.server = cdp.PageServer(cls.site)
        cls.browser = cdp.Browser(cls.work, cls.gpu_flags, offline_copy=cls.offline_copy)
        cls.browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": TITLE_LOG})
        cls.downloads = os.path.join(cls.work, "downloads")
        os.makedirs(cls.downloads)
        cls.browser.browser_call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": cls.downloads})

    def setUp(self):
        # Each test meets the page as new: no settings or recordings kept, no offline copy.
        self.browser.call("Storage.clearDataForOrigin", {"origin": self.server.url.rstrip("/"), "storageTypes": "all"})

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

    def form(self, query=""):
        """A new page, once its setup form shows."""
        self.start_page(query)
        self.browser.wait_for("!document.getElementById('setup').hidden", "the form")

    def press(self, key, modifiers=0, text=None):
        self.browser.key(*key, down=True, modifiers=modifiers, text=text)
        self.browser.key(*key, down=False, modifiers=modifiers)

    def frames_drawn(self):
        return self.browser.evaluate("QuiboPage.framesDrawn")

    def wait_frames(self, frames):
        start = self.frames_drawn()
        self.browser.wait_for("QuiboPage.framesDrawn >= %d" % (start + frames), "%d frames" % frames)

    def hold(self, key, frames):
        """Holds a key down while the game draws the given number of frames."""
        start = self.frames_drawn()
        self.browser.key(*key, down=True)
        self.browser.wait_for("QuiboPage.framesDrawn >= %d" % (start + frames), "%d frames" % frames)
        self.browser.key(*key, down=False)

    def title_seen(self, title):
        """Whether the page has set the title since the last one waited for."""
        return self.browser.evaluate("window.quiboTitles.list.indexOf(%r, window.quiboTitles.mark) >= 0" % title)

    def wait_title(self, title):
        self.browser.wait_for(
            "(() => { const log = window.quiboTitles, i = log.list.indexOf(%r, log.mark);"
            " if (i < 0) return false; log.mark = i + 1; return true; })()" % title, "the title " + title)

    def wait_end(self):
        code = self.browser.wait_for("document.body.dataset.exitCode", "the game's end")
        return int(code)

    def clear_download(self, name):
        """Takes an earlier download of that name away, so that the next one is
        known by its being there: a file's time can lie a little before the
        clock's (the kernel stamps files from a coarser clock), and a second
        download of a name the folder holds would be given another name."""
        path = os.path.join(self.downloads, name)
        if os.path.exists(path):
            os.remove(path)

    def downloaded(self, name):
        """The file of that name the page downloaded since clear_download, once complete."""
        path = os.path.join(self.downloads, name)
        deadline = time.time() + 60
        while time.time() < deadline:
            if os.path.exists(path) and not any(f.endswith(".crdownload") for f in os.listdir(self.downloads)):
                return path
            time.sleep(0.1)
        raise AssertionError("no download %s; folder has %s" % (name, os.listdir(self.downloads)))

    def verify(self, demo_path):
        return demos.verify(REPLAY, DATA, demo_path)

    def start_recording(self, start=None, open_page=True):
        """The form (on a new page, or the one shown) with a demo to record,
        then Start as the function given does it, else Enter on Start."""
        b = self.browser
        if open_page:
            self.form()
        b.evaluate("document.getElementById('record').checked = true")
        self.clear_download("quibo-demo.txt")
        if start:
            start()
        else:
            b.evaluate("document.getElementById('start').focus()")
            self.press(ENTER)

    def press_until(self, done, what, action=None):
        """Space (or the action given), ten frames apart, until done() holds."""
        for _ in range(100):
            if action:
                action()
            else:
                self.press(SPACE, text=" ")
            if done():
                return
            self.wait_frames(10)
        raise AssertionError("no %s after 100 presses" % what)

    def new_game(self, action=None):
        """Once caught, Space (or the action) until the scores are back at 0 : 0."""
        self.press_until(lambda: self.title_seen("Quibo! You 0 : Robots 0 !"), "new game", action)
        self.wait_title("Quibo! You 0 : Robots 0 !")

    def ended_demo(self, name="quibo-demo.txt"):
        """The demo the page downloads as the game ends, once the replay tool verifies it."""
        self.assertEqual(self.wait_end(), 0)
        return self.verified_download(name)

    def verified_download(self, name):
        """The text of a demo the page downloaded, once the replay tool verifies it."""
        demo = self.downloaded(name)
        result = self.verify(demo)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        return read(demo)
