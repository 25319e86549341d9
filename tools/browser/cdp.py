"""A small DevTools-protocol client, for the browser tests and benchmarks:
Debian's chromium, headless, in a profile of its own, talking to 127.0.0.1
only, and a static server of the page on 127.0.0.1."""

import functools
import http.server
import json
import os
import subprocess
import threading
import time
import urllib.request

import websocket

CHROMIUM = "/usr/bin/chromium"
# No GPU: chromium's own software WebGL.
SOFTWARE_GL_FLAGS = ["--disable-gpu", "--enable-unsafe-swiftshader"]


def user_namespaces():
    """True where this process may make a user namespace, which chromium's sandbox
    needs as an ordinary user; a chroot (the fresh-machine check) allows none,
    and there only our own page on 127.0.0.1 is ever loaded."""
    return subprocess.run(["unshare", "--user", "true"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


class PageServer:
    """Serves a folder on 127.0.0.1 at a free port (or the one given), quietly,
    from a thread, as `python3 -m http.server` does: nothing compressed. It
    counts the bytes it sends, headers included."""

    def __init__(self, folder, port=0):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.httpd.bytes_sent = 0
        self.httpd.count_lock = threading.Lock()
        self.port = self.httpd.server_address[1]
        self.url = "http://127.0.0.1:%d/" % self.port
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def bytes_sent(self):
        with self.httpd.count_lock:
            return self.httpd.bytes_sent

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class CountingWriter:
    def __init__(self, stream, server):
        self.stream = stream
        self.server = server

    def write(self, data):
        written = self.stream.write(data)
        with self.server.count_lock:
            self.server.bytes_sent += written
        return written

    def __getattr__(self, name):
        return getattr(self.stream, name)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def setup(self):
        super().setup()
        self.wfile = CountingWriter(self.wfile, self.server)

    def log_message(self, *args):
        pass


class Browser:
    """One headless chromium with one page, driven over the protocol."""

    def __init__(self, work_dir, gpu_flags=None, width=1280, height=1024, offline_copy=False):
        self.profile = os.path.join(work_dir, "profile")
        os.makedirs(self.profile, exist_ok=True)
        self.log_path = os.path.join(work_dir, "chromium.log")
        flags = [
            "--headless", *(gpu_flags or SOFTWARE_GL_FLAGS), "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + self.profile, "--remote-debugging-address=127.0.0.1",
            "--remote-debugging-port=0", "--window-size=%d,%d" % (width, height),
        ]
        if os.geteuid() == 0 or not user_namespaces():
            flags.append("--no-sandbox")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.log = open(self.log_path, "wb")
        # Headless needs no display; given one that is gone (a stale DISPLAY
        # from a closed session), chromium's GPU process fails and the page
        # gets no WebGL.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.process = subprocess.Popen([CHROMIUM] + flags + ["about:blank"], stdout=self.log,
                                        stderr=subprocess.STDOUT, env=env)
        deadline = time.time() + 60
        lines = []
        while len(lines) < 2:
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("chromium did not start:\n" + self.output())
            time.sleep(0.1)
            if os.path.exists(port_file):
                with open(port_file) as f:
                    lines = f.read().split("\n")
        port, browser_path = lines[:2]
        self.base = "http://127.0.0.1:%s" % port
        self.browser_ws = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, browser_path), timeout=120)
        pages = []
        while not pages:
            pages = [t for t in json.load(urllib.request.urlopen(self.base + "/json/list")) if t["type"] == "page"]
        self.next_id = 0
        self.offline_copy = offline_copy
        self.target = None
        self._attach(pages[0]["webSocketDebuggerUrl"])

    def _attach(self, url):
        self.ws = websocket.create_connection(url, timeout=120)
        self.console = []
        self.events = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        # The page's offline copy serves what the page fetches only where a
        # test asks for it: elsewhere a test's change to the served files
        # must reach the page.
        if not self.offline_copy:
            self.call("Network.enable")
            self.call("Network.setBypassServiceWorker", {"bypass": True})

    def tab(self, url="about:blank"):
        """Another tab of the same browser, driven as this one is; close_tab closes it."""
        target = self.browser_call("Target.createTarget", {"url": url})["targetId"]
        tab = object.__new__(Browser)
        tab.__dict__.update(self.__dict__)
        tab.target = target
        pages = []
        while not pages:
            pages = [t for t in json.load(urllib.request.urlopen(self.base + "/json/list")) if t["id"] == target]
        tab._attach(pages[0]["webSocketDebuggerUrl"])
        return tab

    def close_tab(self):
        self.ws.close()
        self.browser_call("Target.closeTarget", {"targetId": self.target})

    def output(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")[-4000:]

    def _call(self, ws, method, params):
        self.next_id += 1
        ws.send(json.dumps({"id": self.next_id, "method": method, "params": params or {}}))
        while True:
            message = json.loads(ws.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"]["args"]
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            if message.get("method") == "Runtime.exceptionThrown":
                self.console.append(json.dumps(message["params"]["exceptionDetails"])[:1000])
            if message.get("method") == "Page.javascriptDialogOpening":
                self.events.append(message)

    def call(self, method, params=None):
        return self._call(self.ws, method, params)

    def browser_call(self, method, params=None):
        return self._call(self.browser_ws, method, params)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url):
        self.console = []
        self.call("Page.navigate", {"url": url})

    def send(self, method, params=None):
        """A call whose answer is not waited for (one a dialog may hold up)."""
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params or {}}))

    def dialog(self, what, limit=180):
        """The next dialog the page opens (its parameters), waited for."""
        deadline = time.time() + limit
        self.ws.settimeout(1)
        try:
            while not self.events:
                if time.time() > deadline:
                    raise AssertionError("no dialog for " + what)
                try:
                    message = json.loads(self.ws.recv())
                except websocket.WebSocketTimeoutException:
                    continue
                if message.get("method") == "Page.javascriptDialogOpening":
                    self.events.append(message)
        finally:
            self.ws.settimeout(120)
        return self.events.pop(0)["params"]

    def wait_for(self, expression, what, limit=180):
        """Polls until the expression is truthy; its value. A generous limit: a busy machine is slow."""
        deadline = time.time() + limit
        last_error = ""
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError as e:
                # A page still loading may not have what the expression reads yet.
                value, last_error = None, e
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError("timed out waiting for %s %s; page says: %s; console: %s" % (
            what, last_error, self.evaluate("document.body ? document.body.innerText.slice(0, 2000) : ''"),
            "\n".join(self.console[-20:])))

    def key(self, key_code, key, code, down=True, modifiers=0, text=None):
        """One real key event into the page, as the keyboard gives it."""
        params = {"type": ("keyDown" if text else "rawKeyDown") if down else "keyUp",
                  "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code,
                  "key": key, "code": code, "modifiers": modifiers}
        if text and down:
            params["text"] = text
            params["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", params)

    def touch(self, kind, points=()):
        """One real touch event: kind is touchStart, touchMove, touchEnd or
        touchCancel; points are (id, x, y) of every finger on the screen after
        it (none for touchEnd and touchCancel). A finger missing from the last
        event's points is lifted."""
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"id": i, "x": x, "y": y, "radiusX": 1, "radiusY": 1, "force": 1} for i, x, y in points]})

    def close(self):
        for ws in (self.ws, self.browser_ws):
            try:
                ws.close()
            except Exception:
                pass
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
