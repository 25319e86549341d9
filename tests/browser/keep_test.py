"""What the web page keeps and how it loads, in a real browser: the demo being
recorded kept through a reload, the settings of the last game, the offline
copy and a new build taking its place, the time limit on fetches, the
options refused as the replay tool refuses its own, messages that name the
player's file as text, and the bytes of a first load.

Run by browser_test.py, or alone:
usage: keep_test.py PAGE_DIR QUIBO_REPLAY DATA_DIR [unittest options]
"""

import json
import os
import re
import socket
import subprocess
import sys
import threading
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from page_harness import DATA, ENTER, ESCAPE, REPLAY, RIGHT, UP, PageTest, cdp, demos, read, write  # noqa: E402

PACKER = os.path.join(HERE, "..", "..", "shell", "web", "pack_page.py")
FIRST_LOAD_LIMIT = 350 * 1024
ANSWER_SECONDS = 20
TOTAL_SECONDS = 120


def changed_demo():
    """A committed demo with its first right turn made a left one: the page
    plays it up to a checkpoint that no longer matches."""
    return demos.change_turn(read(os.path.join(HERE, "demos", "short.txt")))[0]


class KeepPageTest(PageTest):
    def form(self, query=""):
        """A new page, once its setup form shows with the focus in it."""
        self.start_page(query)
        self.browser.wait_for("!document.getElementById('setup').hidden && document.activeElement.name === 'size'",
                              "the form")

    def value(self, expression):
        return self.browser.evaluate(expression)

    def start_recording(self):
        """From a fresh form, until the player is caught standing still."""
        PageTest.start_recording(self)
        self.wait_title("Quibo! You 0 : Robots 1 !")

    def wait_kept(self, ticks, what):
        """Until the page's database holds the recording up to that tick."""
        self.browser.wait_for("(async () => { const got = await Store.run('readonly', (entries, parts, result) => {"
                              " entries.get(Keeper.id).onsuccess = (e) => { result.entry = e.target.result; }; });"
                              " return !!got.entry && got.entry.ticks >= %d; })()" % ticks, what)

    def stored(self):
        """The keys of every recording the page's database holds, and of their parts."""
        return self.value("Store.run('readonly', (entries, parts, result) => {"
                          " entries.getAllKeys().onsuccess = (e) => { result.entries = e.target.result; };"
                          " parts.getAllKeys().onsuccess = (e) => { result.parts = e.target.result; }; })"
                          ".then((got) => [got.entries, got.parts])")

    def store(self, recording, parts, entry=None):
        """A recording put in the page's database as the page keeps one: its
        parts (their text, or what is stored for each, None for one missing)
        and its entry (by default the one that counts them)."""
        stored = [part if isinstance(part, dict) or part is None else {"text": part, "size": len(part), "digest": None}
                  for part in parts]
        if entry is None:
            entry = {"parts": len(parts), "ticks": 0, "at": 0}
        self.value("Store.run('readwrite', (entries, parts) => { const list = %s;"
                   " list.forEach((part, n) => { if (part === null) return; if (part.digest === null) part.digest = digestOf(part.text);"
                   " parts.put(part, [%s, n]); }); entries.put(%s, %s); }).then((got) => JSON.stringify(got))"
                   % (json.dumps(stored), json.dumps(recording), json.dumps(entry), json.dumps(recording)))

    def leave(self, stay_first):
        """Reloads the page, which asks first; the first answer may be to stay."""
        b = self.browser
        if stay_first:
            b.send("Page.reload")
            self.assertEqual(b.dialog("leaving the page")["type"], "beforeunload")
            b.call("Page.handleJavaScriptDialog", {"accept": False})
            self.assertTrue(self.value("!!Keeper.id"), "the page left after all")
        b.send("Page.reload")
        self.assertEqual(b.dialog("leaving the page")["type"], "beforeunload")
        b.call("Page.handleJavaScriptDialog", {"accept": True})


class RecordingTest(KeepPageTest):
    """A demo being recorded survives a reload: the next load offers it."""

    def test_a_reload_while_recording_offers_the_demo_and_it_verifies(self):
        b = self.browser
        self.start_recording()
        self.hold(RIGHT, 80)
        self.new_game()
        self.hold(UP, 40)
        self.wait_kept(300, "three checkpoints kept")
        self.leave(stay_first=True)
        b.wait_for("!document.getElementById('unfinished').hidden && !document.getElementById('setup').hidden",
                   "the offer")
        offer = self.value("document.getElementById('unfinished-list').textContent")
        tick = int(re.search(r"kept up to tick (\d+)\.", offer).group(1))
        self.assertGreaterEqual(tick, 300)
        self.assertFalse(os.path.exists(os.path.join(self.downloads, "quibo-demo-unfinished.txt")))
        self.value("document.querySelector('#unfinished-list a').click()")
        text = self.verified_download("quibo-demo-unfinished.txt")
        self.assertTrue(text.startswith("# quibo demo version 1\n# program quibo (web)\n# size 640x480\n"), text[:200])
        # All of it that was kept, up to its last whole line.
        self.assertEqual(sum(int(n or 1) for n in re.findall(r"^tick ?(\d*)$", text, re.M)), tick)
        self.assertTrue(text.endswith("\n"))
        self.assertRegex(text, r"\n# checkpoint 300 \d+ \d+ [0-9a-f]{16}\n")
        for line in ("down 39", "up 39", "char 32", "down 38"):
            self.assertIn("\n%s\n" % line, text)
        # Taken once, it is offered no more.
        self.assertIn("Downloaded.", self.value("document.getElementById('unfinished-list').textContent"))
        self.form()
        self.assertTrue(self.value("document.getElementById('unfinished').hidden"))

    def test_a_left_recording_can_be_discarded_and_damaged_ones_are_dropped(self):
        b = self.browser
        self.start_recording()
        self.hold(RIGHT, 20)
        self.wait_kept(100, "a checkpoint kept")
        self.leave(stay_first=False)
        b.wait_for("!document.getElementById('unfinished').hidden", "the offer")
        self.value("document.querySelector('#unfinished-list button').click()")
        self.assertIn("Discarded.", self.value("document.getElementById('unfinished-list').textContent"))
        self.form()
        self.assertTrue(self.value("document.getElementById('unfinished').hidden"))
        self.assertEqual(self.stored(), [[], []])
        header = "# quibo demo version 1\n# program quibo (web)\n# size 640x480\n# filter bilinear\n# fullscreen 0\n"
        whole = header + "tick 100\n# checkpoint 100 0 1 0123456789abcdef\n"
        damaged = [
            ("a part missing", [whole], {"parts": 2, "ticks": 100, "at": 0}),
            ("no entry", [whole], "{chunks"),
            ("not a demo", ["tick 100\n# checkpoint 100 0 1 0\n"], None),
            ("cut in a line", [whole + "tick 5"], None),
            ("a part changed", [{"text": whole, "size": len(whole), "digest": "00000000"}], None),
            ("a checkpoint the game does not meet", [whole], None),
        ]
        for what, parts, entry in damaged:
            with self.subTest(entry=what):
                self.store("a", parts, entry)
                self.form()
                self.assertTrue(self.value("document.getElementById('unfinished').hidden"))
                self.assertEqual(self.stored(), [[], []])


class SettingsTest(KeepPageTest):
    """The form pre-selects the last game's settings; a damaged entry gives the defaults."""

    def chosen(self):
        return self.value("[document.querySelector('input[name=size]:checked').id,"
                          " document.getElementById('bilinear').checked, document.getElementById('fullscreen').checked,"
                          " document.activeElement.id]")

    def test_the_last_settings_are_chosen_again_and_damaged_ones_ignored(self):
        b = self.browser
        self.form()
        self.assertEqual(self.chosen(), ["size2", True, False, "size2"])
        self.value("document.getElementById('size0').checked = true;"
                   " document.getElementById('bilinear').checked = false;"
                   " document.getElementById('fullscreen').checked = true")
        self.press(ENTER)
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.press(ESCAPE)
        self.assertEqual(self.wait_end(), 0)
        self.form()
        self.assertEqual(self.chosen(), ["size0", False, True, "size0"])
        damaged = ["{size", "[]", "null", "7", "{\"size\": 5, \"bilinear\": false, \"fullScreen\": true}",
                   "{\"size\": \"0\", \"bilinear\": false, \"fullScreen\": true}",
                   "{\"size\": 0.5, \"bilinear\": false, \"fullScreen\": true}",
                   "{\"size\": 0, \"bilinear\": 0, \"fullScreen\": true}",
                   "{\"size\": 0, \"bilinear\": false}"]
        for text in damaged:
            with self.subTest(entry=text):
                self.value("localStorage.setItem('quibo.settings', %s)" % json.dumps(text))
                self.form()
                self.assertEqual(self.chosen(), ["size2", True, False, "size2"])
        b.evaluate("localStorage.removeItem('quibo.settings')")


class EdgeTest(KeepPageTest):
    """Hostile addresses and files: time limits, refused options, names shown as text."""

    def failure(self):
        self.browser.wait_for("document.body.dataset.exitCode", "the end")
        return self.value("[document.body.dataset.exitCode, document.title,"
                          " document.getElementById('failure').textContent,"
                          " document.getElementById('errors').textContent]")

    def test_a_server_that_never_answers_is_given_up_on(self):
        b = self.browser
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(16)
        try:
            url = "http://127.0.0.1:%d/never.txt" % silent.getsockname()[1]
            cases = [("?demo=", "the demo", "Quibo cannot start"), ("?trace=1&script=", "the script", "Quibo trace failed")]
            for query, what, title in cases:
                with self.subTest(query=query):
                    self.start_page(query + urllib.parse.quote(url, safe=""))
                    waiting = b.wait_for("(t => t.includes('never') && t)(document.getElementById('loading').textContent)",
                                         "the wait")
                    self.assertEqual(waiting, "Loading %s %s (giving up after %d s without an answer or %d s in all)"
                                     " ..." % (what, url, ANSWER_SECONDS, TOTAL_SECONDS))
                    self.assertEqual(self.failure(), [
                        "1", title, "Quibo cannot start: cannot read %s: no answer from %s within %d s" % (
                            what, url, ANSWER_SECONDS), ""])
        finally:
            silent.close()

    def test_a_demo_that_trickles_in_for_longer_than_the_silence_is_read_whole(self):
        """Each piece comes well within the time without an answer, the whole
        takes longer than it: the page waits on, and plays the demo."""
        b = self.browser
        text = read(os.path.join(HERE, "demos", "short.txt")).encode()
        pieces = 6
        gap = (ANSWER_SECONDS + 8) / pieces
        server = socket.socket()
        server.bind(("127.0.0.1", 0))
        server.listen(16)

        def trickle():
            connection, _ = server.accept()
            with connection:
                connection.recv(65536)
                connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                   b"Access-Control-Allow-Origin: *\r\nConnection: close\r\n\r\n")
                step = -(-len(text) // pieces)
                for at in range(0, len(text), step):
                    time.sleep(gap)
                    connection.sendall(text[at:at + step])

        sender = threading.Thread(target=trickle, daemon=True)
        sender.start()
        try:
            url = "http://127.0.0.1:%d/trickle.txt" % server.getsockname()[1]
            started = time.time()
            self.start_page("?demo=" + urllib.parse.quote(url, safe=""))
            self.assertEqual(self.wait_end(), 0, b.evaluate("document.body.innerText"))
            self.assertEqual(b.evaluate("document.getElementById('errors').textContent"), "")
            self.assertEqual(b.evaluate("document.getElementById('failure').textContent"), "")
            # The test holds only if the reading did outlast the silence limit.
            self.assertGreater(time.time() - started, ANSWER_SECONDS)
            sender.join(60)
        finally:
            server.close()

    def test_bad_sizes_and_flags_are_refused_as_the_replay_tool_refuses_them(self):
        script = self.put("still.txt", "tick 3\n")
        sizes = ["99999x99999", "0x0", "8193x600", "640x0", "640x", "x480", "640x480x2", "+640x480", "640*480", ""]
        cases = [("size", size) for size in sizes] + [
            ("fullscreen", "abc"), ("fullscreen", "2"), ("fullscreen", ""), ("trace", "yes"),
            ("save", "0"), ("save", "1,abc"), ("save", "2147483648")]
        for name, value in cases:
            with self.subTest(option=name, value=value):
                query = {"script": "still.txt", "trace": "1", name: value}
                self.start_page("?" + urllib.parse.urlencode(query))
                code, title, failure, errors = self.failure()
                self.assertEqual((code, title), ("2", "Quibo trace failed"))
                if name == "size":
                    tool = demos.replay(REPLAY, DATA, script, "--size", value, check=False)
                    self.assertEqual(tool.returncode, 2)
                    said = tool.stderr.decode().split("\n")[0]
                    self.assertEqual("quibo-replay: " + failure[len("Quibo cannot start: "):], said)
                else:
                    what = "bad frame to save" if name == "save" else "bad option"
                    bad = value.split(",")[-1] if name == "save" else "%s=%s" % (name, value)
                    self.assertEqual(failure, "Quibo cannot start: %s '%s'" % (what, bad))
                self.assertTrue(errors.startswith("usage: "), errors)
                self.assertEqual(self.value("document.getElementById('canvas').width"), 300)
        # The same options outside a trace, and the edges that are good.
        self.start_page("?demo=still.txt&size=0x0")
        self.assertEqual(self.failure()[:3], ["2", "Quibo cannot start", "Quibo cannot start: bad size '0x0'"])
        for size in ("1x1", "8192x2"):
            with self.subTest(size=size):
                self.start_page("?script=still.txt&trace=1&fullscreen=0&save=1,3&size=" + size)
                self.assertEqual(self.failure()[:2], ["0", "Quibo trace done"])
                self.assertEqual(self.value("[canvas.width, canvas.height].join('x')"), size)

    # No element made of a name: the messages are text in paragraphs.
    no_markup = "[window.owned === undefined, document.querySelectorAll('#errors *:not(p), #failure *, img[src=x]').length]"

    def test_messages_name_the_given_file_as_text(self):
        b = self.browser
        demo = changed_demo()
        markup = "<img src=x onerror=window.owned=1>.txt"
        self.put("changed.txt", demo)
        self.put(markup, demo)
        self.put("bad.txt", "tick 3\nfly 12\n")
        bad_markup = "<img src=x onerror=window.owned=3> bad.txt"
        self.put(bad_markup, "tick 3\nfly 12\n")
        checkpoint = r"line \d+: the game differs from the checkpoint at tick \d+$"
        cases = [
            ("?demo=changed.txt", "1", "Quibo! You", "", "changed.txt: " + checkpoint),
            ("?demo=" + urllib.parse.quote(markup), "1", "Quibo! You", "", re.escape(markup) + ": " + checkpoint),
            ("?demo=" + urllib.parse.quote("<b>gone</b>.txt"), "1", "Quibo cannot start",
             "Quibo cannot start: cannot read the demo: cannot fetch <b>gone</b>.txt (HTTP 404)", ""),
            ("?trace=1&script=bad.txt", "2", "Quibo trace failed", "", r"bad.txt: the script has a bad line"),
            ("?trace=1&script=" + urllib.parse.quote(bad_markup), "2", "Quibo trace failed", "",
             re.escape(bad_markup) + ": the script has a bad line"),
        ]
        for query, code, title, failure, errors in cases:
            with self.subTest(query=query):
                self.start_page(query)
                got = self.failure()
                self.assertEqual(got[0], code)
                self.assertTrue(got[1].startswith(title), got[1])
                self.assertEqual(got[2], failure)
                self.assertRegex(got[3], errors) if errors else self.assertEqual(got[3], "")
                self.assertEqual(self.value(self.no_markup), [True, 0])
        # A picked file whose name is markup.
        path = os.path.join(self.work, "<b>picked <img src=x onerror=window.owned=2>.txt")
        write(path, demo)
        self.form()
        picker = b.call("Runtime.evaluate", {"expression": "document.getElementById('demo-file')"})
        b.call("DOM.setFileInputFiles", {"files": [path], "objectId": picker["result"]["objectId"]})
        self.press(ENTER)
        got = self.failure()
        self.assertEqual(got[0], "1")
        self.assertRegex(got[3], "^" + re.escape(os.path.basename(path)) + ": " + checkpoint)
        self.assertEqual(self.value(self.no_markup), [True, 0])


class OfflineTest(KeepPageTest):
    """After one load the page plays without the network; a new build replaces the old whole."""

    offline_copy = True

    def build(self):
        with open(os.path.join(self.site, "sw.js"), encoding="utf-8") as f:
            return re.match(r'const kBuild="([0-9a-f]+)"', f.readline()).group(1)

    def wait_copy(self):
        """The page under its worker, with every file of the build served in the copy."""
        build = self.build()
        files = len(json.loads(re.search(r"kFiles=(\{.*?\});", read(os.path.join(self.site, "sw.js"))).group(1)))
        self.browser.wait_for(
            "(async () => { const keys = await caches.keys(); if (keys.join() !== 'quibo-%s') return false;"
            " const cache = await caches.open(keys[0]); return (await cache.keys()).length === %d"
            " && !!navigator.serviceWorker.controller; })()" % (build, files), "the offline copy of " + build)

    def network(self, online):
        self.browser.call("Network.emulateNetworkConditions", {
            "offline": not online, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def play_offline(self):
        """With the network off and the server gone: the form comes and a game plays."""
        self.network(False)
        port = self.server.port
        self.server.close()
        self.form()
        self.press(ENTER)
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.press(ESCAPE)
        self.assertEqual(self.wait_end(), 0)
        self.server = type(self).server = cdp.PageServer(self.site, port)
        self.network(True)

    def test_offline_after_one_load_and_a_new_build_replaces_the_old(self):
        b = self.browser
        b.call("Network.enable")
        self.form()
        self.wait_copy()
        self.play_offline()
        self.assertFalse(self.value("!!document.getElementById('second-build')"))
        # A new build: another page and another script on the server.
        index = os.path.join(self.site, "index.html")
        write(index, read(index).replace("<h1>Quibo</h1>", "<h1 id=\"second-build\">Quibo</h1>"))
        with open(os.path.join(self.site, "page.js"), "a", encoding="utf-8") as f:
            f.write("\nwindow.secondBuild = 1;\n")
        old = self.build()
        subprocess.run([sys.executable, PACKER, "--stamp", self.site], check=True)
        self.assertNotEqual(self.build(), old)
        self.form()
        self.wait_copy()
        self.play_offline()
        self.assertEqual(self.value("[!!document.getElementById('second-build'), window.secondBuild]"), [True, 1])



class InstallTest(OfflineTest):
    """The manifest and the worker make the page an installable app."""

    test_offline_after_one_load_and_a_new_build_replaces_the_old = None

    def test_the_manifest_makes_the_page_installable(self):
        b = self.browser
        self.form()
        self.wait_copy()
        manifest = b.call("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        data = json.loads(manifest["data"])
        self.assertEqual((data["name"], data["orientation"]), ("Quibo", "landscape"))
        for icon in data["icons"]:
            size = int(icon["sizes"].split("x")[0])
            with open(os.path.join(self.site, icon["src"]), "rb") as f:
                png = f.read()
            self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual((int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")), (size, size))
        self.assertEqual(b.call("Page.getInstallabilityErrors")["installabilityErrors"], [])


class FirstLoadTest(KeepPageTest):
    """A first load from a server that compresses nothing, counted at the server."""

    def test_a_first_load_is_at_most_350_kb_on_the_wire(self):
        browser = cdp.Browser(os.path.join(self.work, "first"), offline_copy=True)
        server = cdp.PageServer(self.site)
        try:
            browser.open(server.url + "index.html")
            browser.wait_for("!document.getElementById('setup').hidden", "the form")
            browser.wait_for("(async () => (await caches.keys()).length === 1 && !!navigator.serviceWorker.controller)()",
                             "the offline copy")
            sent = server.bytes_sent()
            print("first load: %d bytes on the wire" % sent)
            self.assertLessEqual(sent, FIRST_LOAD_LIMIT)
        finally:
            browser.close()
            server.close()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
