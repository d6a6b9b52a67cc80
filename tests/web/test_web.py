#!/usr/bin/python3
"""The browser build in headless Chromium: the menu shows, the autoplay bot wins level 1, and
after a reload the menu shows level 2 with the coins kept. Prints the frame cost of level 1.

Run by `make test-web` after `make web`; needs Debian's chromium, python3-websocket and
python3-pil (scripts/install-deps --web-test). Screenshots go to build/web-test/.
"""

import contextlib
import http.server
import json
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket
from PIL import Image, ImageStat

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB = os.path.join(ROOT, "build", "web")
OUT = os.path.join(ROOT, "build", "web-test")
WIDTH, HEIGHT = 540, 960
# Chromium will not start its sandbox as root; a user's run keeps it.
SANDBOX = ["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []
LEVEL_SECONDS = 900  # the bot's longest level 1 with time to spare on software WebGL


# The time of every animation frame the page gets, drawn or not (the game's work is only part
# of it: the software WebGL rasterises after the game's frame returns).
FRAME_TIMES = """
window.vantleFrameTimes = [];
(function note(time) { window.vantleFrameTimes.push(time); requestAnimationFrame(note); })(performance.now());
"""


# The state of each of the page's OpenAL audio contexts: browsers keep them suspended until
# a gesture, which emscripten's OpenAL waits for.
AUDIO_STATE = "typeof AL === 'undefined' ? null : Object.values(AL.contexts).map(c => c.audioCtx.state)"


def free_port():
    with contextlib.closing(socket.socket()) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve(directory):
    handler = lambda *a, **k: http.server.SimpleHTTPRequestHandler(*a, directory=directory, **k)
    http.server.SimpleHTTPRequestHandler.log_message = lambda *a: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", free_port()), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """Headless Chromium driven through its DevTools protocol."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="vantle-chromium-")
        port = free_port()
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-first-run", "--mute-audio", "--disable-background-networking",
             "--disable-component-update", "--disable-sync"] + SANDBOX + [
             f"--remote-debugging-port={port}", f"--user-data-dir={self.profile}",
             f"--window-size={WIDTH},{HEIGHT}", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--autoplay-policy=user-gesture-required", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.console = []
        self.next_id = 0
        self.socket = websocket.create_connection(self._page_socket(port), timeout=60)
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                  mobile=False)

    def _page_socket(self, port):
        deadline = time.time() + 30
        while time.time() < deadline:
            with contextlib.suppress(OSError):
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
                    pages = [t for t in json.load(answer) if t["type"] == "page"]
                    if pages:
                        return pages[0]["webSocketDebuggerUrl"]
            time.sleep(0.2)
        raise RuntimeError("chromium did not start")

    def _event(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"])[:500])

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._event(message)

    def pump(self, seconds):
        """Reads events (console lines) for a while."""
        self.socket.settimeout(seconds)
        with contextlib.suppress(websocket.WebSocketTimeoutException):
            end = time.time() + seconds
            while time.time() < end:
                self._event(json.loads(self.socket.recv()))
        self.socket.settimeout(60)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            return None
        return result["result"].get("value")

    def probe(self, what):
        text = self.evaluate(f"Module.vantleGame ? UTF8ToString(Module._VantleWebProbe(Module.vantleGame, {what})) : ''")
        return json.loads(text) if text else None

    def open(self, url):
        self.console.clear()
        self.call("Page.navigate", url=url)

    def tap(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
            self.pump(0.1)

    def drag(self, x, y, dx, dy, hold):
        """A finger put down, moved by (dx, dy) in steps and held there for `hold` seconds;
        `lift` takes it away."""
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        for step in range(1, 11):
            self.pump(0.03)
            point = {"x": x + dx * step / 10, "y": y + dy * step / 10}
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[point])
        self.pump(hold)

    def lift(self):
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.pump(0.2)
        self.call("Emulation.setTouchEmulationEnabled", enabled=False)

    def screenshot(self, name):
        import base64
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        path = os.path.join(OUT, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def close(self):
        with contextlib.suppress(Exception):
            self.socket.close()
        self.process.terminate()
        with contextlib.suppress(subprocess.TimeoutExpired):
            self.process.wait(10)
        if self.process.poll() is None:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def wait_for(browser, what, check, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = check()
        if value:
            return value
        stopped = [line for line in browser.console if line.startswith(("Aborted", "exception:"))]
        if stopped:
            raise AssertionError(f"the page stopped while waiting for {what}: {stopped[0]}; before it:\n  "
                                 + "\n  ".join(browser.console[-8:]))
        browser.pump(0.5)
    tail = "\n  ".join(browser.console[-15:])
    raise AssertionError(f"timed out waiting for {what}; the page's last lines:\n  {tail}")


def shows_a_screen(path):
    """A drawn frame, not a blank or one-coloured page: many colours, spread out."""
    image = Image.open(path).convert("RGB")
    spread = max(ImageStat.Stat(image).stddev)
    colours = len(image.resize((135, 240)).getcolors(135 * 240) or [])
    return spread > 12 and colours > 200, f"spread {spread:.1f}, {colours} colours"


def stored(browser):
    """The preference store's keys and values as the page holds them (its SQLite file)."""
    data = browser.evaluate("Array.from(FS.readFile('/save/preferences.db'))")
    if not data:
        return {}
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "preferences.db")
        with open(path, "wb") as f:
            f.write(bytes(data))
        with contextlib.closing(sqlite3.connect(path)) as db:
            return {key: str(value) for key, value in db.execute("SELECT key, value FROM preferences")}


def menu_texts(browser):
    texts = browser.probe(0)
    return texts if texts and any(t.startswith("LEVEL ") for t in texts) else None


def main():
    if not os.path.exists(os.path.join(WEB, "vantle.html")):
        sys.exit("no build/web/vantle.html: run `make web` first")
    os.makedirs(OUT, exist_ok=True)
    server = serve(WEB)
    base = f"http://127.0.0.1:{server.server_address[1]}/vantle.html"
    browser = Browser()
    failures = []
    try:
        browser.open(base)  # a new game, without the bot, which would tap the menu away
        first = wait_for(browser, "the menu", lambda: menu_texts(browser), 120)
        browser.pump(2)  # the menu fades in
        shot = browser.screenshot("menu.png")
        drawn, how = shows_a_screen(shot)
        print(f"menu: {first} ({how}) -> {shot}")
        if "LEVEL 1" not in first:
            failures.append(f"a new game's menu shows {first}, not LEVEL 1")
        if not drawn:
            failures.append(f"the menu screenshot looks blank ({how})")

        # A thumb on the floating stick: put down low on the screen and pushed up, it starts
        # play and walks the leader forward.
        start = browser.probe(2)
        sound_before = browser.evaluate(AUDIO_STATE)
        browser.drag(WIDTH // 2, HEIGHT * 3 // 4, 0, -90, 1.5)
        shot = browser.screenshot("touch.png")
        walked = browser.probe(2)
        browser.lift()
        texts = browser.probe(0) or []
        sound_after = browser.evaluate(AUDIO_STATE)
        print(f"touch: the leader from {start} to {walked}; sound {sound_before} before it, "
              f"{sound_after} after -> {shot}")
        if sound_after != ["running"]:
            failures.append(f"the first touch did not start the sound (its audio context is {sound_after})")
        if "TAP OR MOVE TO PLAY" in texts:
            failures.append("a finger pushing the stick did not start play")
        if not start or not walked or walked[1] - start[1] < 2:
            failures.append(f"a finger pushing the stick up did not walk the leader forward ({start} to {walked})")

        browser.open(base + "?autoplay&seed=1")
        wait_for(browser, "the menu with the bot", lambda: menu_texts(browser), 120)
        before = browser.probe(1)
        browser.evaluate(FRAME_TIMES)
        browser.tap(WIDTH // 2, HEIGHT * 2 // 3)  # start, as a person would; the bot plays on
        wait_for(browser, "level 1 to be won",
                 lambda: any("progression complete" in line for line in browser.console), LEVEL_SECONDS)
        after = browser.probe(1)
        intervals = browser.evaluate("window.vantleFrameTimes.slice(1).map((t, i) => t - vantleFrameTimes[i])")
        browser.screenshot("victory.png")
        frames = after["frames"] - before["frames"]
        cost = (after["totalMs"] - before["totalMs"]) / max(frames, 1)
        intervals.sort()
        mean = sum(intervals) / max(len(intervals), 1)
        slow = intervals[int(len(intervals) * 0.95)] if intervals else 0
        # The page is held to the display's 60 Hz, so its frames come 16.7 ms apart at best; a gap
        # of more than one and a half of those is a frame the game made the browser miss.
        missed = sum(1 for gap in intervals if gap > 25) / max(len(intervals), 1)
        print(f"level 1: {frames} frames; the game's work {cost:.2f} ms a frame (goal under 16 ms: "
              f"{'met' if cost < 16 else 'not met'}); the browser's frames {mean:.2f} ms apart on average, "
              f"95% within {slow:.1f} ms, {100 * missed:.1f}% of them late")

        # Reload as soon as the won level and the claimed reward are in storage (the bot taps
        # CLAIM a moment after the victory screen shows): nothing may be lost to a quick reload.
        wait_for(browser, "the won level in the store", lambda: stored(browser).get("Level") == "1", 60)
        wait_for(browser, "the claimed coins in the store", lambda: int(stored(browser).get("COINS", 0)) > 225, 60)
        wait_for(browser, "the save to reach IndexedDB", lambda: browser.evaluate("Module.vantleSaved()"), 30)
        coins = stored(browser).get("COINS")
        print(f"before the reload: stored {stored(browser)}")

        browser.open(base)
        third = wait_for(browser, "the menu after the reload", lambda: menu_texts(browser), 120)
        browser.pump(2)
        shot = browser.screenshot("reloaded.png")
        drawn, how = shows_a_screen(shot)
        print(f"after the reload: {third} ({how}) -> {shot}")
        if "LEVEL 2" not in third:
            failures.append(f"after a reload the menu shows {third}, not LEVEL 2")
        if coins is not None and str(coins) not in third:
            failures.append(f"after a reload the menu does not show the {coins} coins stored before it")
        if not drawn:
            failures.append(f"the reloaded menu looks blank ({how})")
    except AssertionError as error:
        failures.append(str(error))
    finally:
        browser.close()
        server.shutdown()
    for failure in failures:
        print("FAILED:", failure)
    print(f"test-web: {0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
