#!/usr/bin/python3
"""The browser build in headless Chromium: the menu shows, the autoplay bot wins level 1, and
after a reload the menu shows level 2 with the coins kept. Prints the frame cost of level 1.
Then the window is turned to a landscape and a portrait phone: the canvas is the whole page
at once, and a finger near either edge walks the leader.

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


# A phone's shapes: CSS size, pixel ratio and the safe-area insets (CSS px) of its notch and
# home bar. The page goes from the test's first window to each, live, as a phone turned.
SHAPES = [
    ("landscape", 844, 390, 2, {"left": 47, "right": 47, "top": 0, "bottom": 21}),
    ("portrait", 390, 844, 3, {"left": 0, "right": 0, "top": 47, "bottom": 34}),
]


# The canvas draws at most this many pixels per CSS pixel, whatever the phone's pixel ratio.
MAX_DRAW_SCALE = 2


# Resolves in the first animation frame after the next resize, which runs after the game's own
# frame: what the canvas and the engine's screen were then, with the game's frames run before
# the resize, so that the screen can be seen to have followed in that one frame.
AFTER_RESIZE = """
window.vantleAfterResize = new Promise((done) => {
  const screen = () => JSON.parse(UTF8ToString(Module._VantleWebProbe(Module.vantleGame, 3)));
  window.addEventListener('resize', () => {
    const before = screen().frames;
    requestAnimationFrame(() => {
      const box = canvas.getBoundingClientRect();
      const edge = (x) => document.elementFromPoint(x, innerHeight / 2) === canvas;
      done({before: before, screen: screen(), canvas: [canvas.width, canvas.height],
            box: [box.left, box.top, box.width, box.height], window: [innerWidth, innerHeight],
            ratio: devicePixelRatio, edgesHit: edge(2) && edge(innerWidth - 2)});
    });
  }, {once: true});
});
"""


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

    def evaluate(self, expression, wait=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=wait)
        if "exceptionDetails" in result:
            return None
        return result["result"].get("value")

    def probe(self, what):
        text = self.evaluate(f"Module.vantleGame ? UTF8ToString(Module._VantleWebProbe(Module.vantleGame, {what})) : ''")
        return json.loads(text) if text else None

    def open(self, url):
        self.console.clear()
        self.call("Page.navigate", url=url)

    def turn(self, width, height, scale, insets):
        """The window becomes a phone of that shape; False when this Chromium cannot set the
        safe-area insets (the rest still happens)."""
        insets_set = True
        try:
            self.call("Emulation.setSafeAreaInsetsOverride", insets=insets)
        except RuntimeError:
            insets_set = False
        landscape = width > height
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenOrientation={"type": "landscapePrimary" if landscape else "portraitPrimary",
                                                  "angle": 90 if landscape else 0})
        return insets_set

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


def walked_by(browser, x, y, dy):
    """How far the leader went along the ground's z while a finger at (x, y) pushed the stick
    by dy (screen up is forward)."""
    start = browser.probe(2)
    browser.drag(x, y, 0, dy, 1.2)
    end = browser.probe(2)
    browser.lift()
    return None if not start or not end else end[1] - start[1]


def check_shapes(browser, failures):
    """Each phone shape: the canvas is the whole page, the engine's screen follows in the frame
    after the turn with the page's pixel ratio (at most MAX_DRAW_SCALE) and safe insets, and a
    finger near the left or the right edge walks the leader (up forward, then down back, so it
    stays near the start)."""
    browser.evaluate("Module.vantleScale.hold(true)")  # the scale as the shape has it, not as late frames make it
    for name, width, height, ratio, insets in SHAPES:
        scale = min(ratio, MAX_DRAW_SCALE)
        browser.evaluate(AFTER_RESIZE)
        insets_set = browser.turn(width, height, ratio, insets)
        seen = browser.evaluate("window.vantleAfterResize", wait=True)
        browser.pump(1)  # the interface settles in its new layout
        shot = browser.screenshot(f"{name}.png")
        drawn, how = shows_a_screen(shot)
        print(f"{name}: {json.dumps(seen)} ({how}) -> {shot}")
        if not seen:
            failures.append(f"{name}: the page did not report the frame after the turn")
            continue
        screen = seen["screen"]
        pixels = [round(width * scale), round(height * scale)]
        if seen["box"] != [0, 0, width, height] or seen["window"] != [width, height] or not seen["edgesHit"]:
            failures.append(f"{name}: the canvas does not cover the {width}x{height} page: {seen}")
        if seen["canvas"] != pixels:
            failures.append(f"{name}: the canvas is {seen['canvas']} pixels, not {pixels}")
        if screen["frames"] != seen["before"] + 1 or [screen["width"], screen["height"]] != seen["canvas"]:
            failures.append(f"{name}: the engine's screen did not follow the canvas in the frame after the turn: "
                            f"{screen} against {seen['canvas']} (frames before it {seen['before']})")
        if abs(screen["pixelScale"] - scale) > 0.01:
            failures.append(f"{name}: the engine's pixelScale is {screen['pixelScale']}, not {scale}")
        expected = [insets[side] * scale for side in ("left", "right", "top", "bottom")]
        if not insets_set:
            print(f"{name}: this Chromium cannot set safe-area insets; their check is skipped")
        elif screen["safeInsets"] != expected:
            failures.append(f"{name}: the engine's safe insets are {screen['safeInsets']}, not {expected}")
        if not drawn:
            failures.append(f"{name}: the screenshot looks blank ({how})")
        for edge, x, dy in (("left", 12, -80), ("right", width - 12, 80)):
            moved = walked_by(browser, x, height * 3 // 4 if dy < 0 else height // 2, dy)
            print(f"{name}: a finger near the {edge} edge moved the leader {moved} along z")
            if moved is None or moved * dy > 0 or abs(moved) < 1.5:
                failures.append(f"{name}: a finger near the {edge} edge pushing the stick "
                                f"{'up' if dy < 0 else 'down'} did not walk the leader that way ({moved})")
        if "TAP OR MOVE TO PLAY" in (browser.probe(0) or []):
            failures.append(f"{name}: fingers near the edges did not start play")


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

        check_shapes(browser, failures)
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
