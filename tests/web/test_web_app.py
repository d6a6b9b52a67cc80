#!/usr/bin/python3
"""The browser build as an installed phone game, in headless Chromium at a phone's 390x844 and
pixel ratio 3, served by scripts/serve-web:
- a reload with the server gone, after a first visit, is served by the service worker, and a
  new build served in place of the old one replaces its cache;
- the manifest passes Chromium's installability check;
- the canvas draws at most twice the page's CSS size;
- a second tab plays read-only and says another tab holds the save, while a purchase in the
  first tab after it opened reaches storage;
- without IndexedDB the menu says progress is not saved, and play works;
- with the site's storage cleared under the page, the next save is stored again (or the note
  says it is not);
and prints the time to the menu, first and second visit, throttled and not (a measurement).

Run by `make test-web` after test_web.py. Screenshots go to build/web-screens/.
"""

import base64
import contextlib
import json
import os
import re
import shutil
import sqlite3
import sys
import tempfile
import threading
import time
from importlib.machinery import SourceFileLoader

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_web as web  # noqa: E402  the Browser and the page's probes

serve_web = SourceFileLoader("serve_web", os.path.join(web.ROOT, "scripts", "serve-web")).load_module()

SCREENS = os.path.join(web.ROOT, "build", "web-screens")
PHONE = (390, 844, 3)
HELD_NOTE = "ANOTHER TAB HOLDS THE SAVE"
NO_STORAGE_NOTE = "PROGRESS IS NOT SAVED IN THIS BROWSER"
# (name, Mbit/s, latency ms); None is unthrottled.
NETWORKS = [("1.6 Mbit/s + 300 ms", 1.6, 300), ("10 Mbit/s + 100 ms", 10, 100), ("unthrottled", None, 0)]

# What IndexedDB holds of the preference store, read by the page from the database itself
# (not the game's memory): the file's bytes, or null.
STORED_FILE = """
new Promise((done) => {
  const asked = indexedDB.open('/save');
  asked.onerror = () => done(null);
  asked.onsuccess = () => {
    const db = asked.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
    const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/save/preferences.db');
    get.onsuccess = () => { db.close(); done(get.result ? Array.from(get.result.contents) : null); };
    get.onerror = () => { db.close(); done(null); };
  };
})
"""

OFFLINE_READY = """
navigator.serviceWorker.ready.then(() => caches.keys()).then((names) =>
    names.length ? caches.open(names[0]).then((cache) => cache.keys()).then((keys) => [names, keys.length]) : [names, 0])
"""


def offline_copy(browser):
    """The caches' names and the first one's file count, once it holds every file."""
    found = browser.evaluate(OFFLINE_READY, wait=True)
    return found if found and found[1] >= 7 else None


class Server:
    """scripts/serve-web's server on a fixed port, which can be stopped and started again."""

    def __init__(self, folder=web.WEB):
        self.folder = folder
        self.port = web.free_port()
        self.server = None
        self.start()

    def start(self):
        self.server = serve_web.make_server(self.folder, port=self.port, quiet=True)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/vantle.html{query}"


class Phone(web.Browser):
    def _page_socket(self, port):
        self.port = port  # a second tab connects to the same browser
        return super()._page_socket(port)

    def __init__(self, init_script=None):
        super().__init__()
        width, height, scale = PHONE
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
        if init_script:
            self.call("Page.addScriptToEvaluateOnNewDocument", source=init_script)

    def new_tab(self, url):
        """A second tab of the same browser (same profile), driven through its own socket."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        tab = Tab(self, target)
        tab.open(url)
        return tab

    def shot(self, name):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        path = os.path.join(SCREENS, name)
        with open(path, "wb") as f:
            f.write(data)
        return path


class Tab(Phone):
    """Another page target of a Phone's browser."""

    def __init__(self, owner, target):  # noqa: the browser is the owner's
        import websocket
        self.owner, self.target = owner, target
        self.console, self.next_id, self.profile, self.process = [], 0, None, None
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{owner.port}/devtools/page/{target}", timeout=60)
        self.call("Runtime.enable")
        self.call("Page.enable")
        width, height, scale = PHONE
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})

    def close(self):
        with contextlib.suppress(Exception):
            self.owner.call("Target.closeTarget", targetId=self.target)
        with contextlib.suppress(Exception):
            self.socket.close()


def coins_in(data):
    """The COINS value in a preference store file's bytes, or None."""
    if not data:
        return None
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "preferences.db")
        with open(path, "wb") as f:
            f.write(bytes(data))
        with contextlib.closing(sqlite3.connect(path)) as db:
            rows = dict(db.execute("SELECT key, value FROM preferences"))
    return int(rows["COINS"]) if "COINS" in rows else None


def coins_kept(browser):
    return coins_in(browser.evaluate(STORED_FILE, wait=True))


def menu(browser, what="the menu", seconds=120):
    texts = web.wait_for(browser, what, lambda: web.menu_texts(browser), seconds)
    browser.pump(1.5)  # the menu fades in
    return web.menu_texts(browser) or texts


def touch(browser, x, y):
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    browser.pump(0.1)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    browser.pump(1.5)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=False)


def buy_upgrade(browser):
    """Opens the upgrades from the menu and buys the first one with a finger; the coins the
    game holds after it (its store in memory), or None when nothing was bought."""
    browser.call("Page.bringToFront")  # a tab behind another gets no frames
    browser.pump(1)
    before = int(web.stored(browser).get("COINS", 225))
    width, _, _ = PHONE
    touch(browser, width - 60, 82)  # UPGRADES, under the coins at the top right
    shown = browser.probe(0) or []
    touch(browser, 292, 349)  # the first upgrade's price
    after = int(web.stored(browser).get("COINS", 225))
    touch(browser, 332, 284)  # the panel's close button
    return after if after < before else None, shown


def saved(browser):
    return web.wait_for(browser, "the save to reach IndexedDB", lambda: browser.evaluate("Module.vantleSaved()"), 30)


def check_offline_and_install(server, failures):
    browser = Phone()
    try:
        browser.open(server.url())
        first = menu(browser)
        cached = web.wait_for(browser, "the offline copy", lambda: offline_copy(browser), 120)
        errors = browser.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
        manifest = browser.call("Page.getAppManifest")
        print(f"installability: {errors or 'no errors'}; manifest {manifest.get('url')} "
              f"({len(manifest.get('errors', []))} errors); offline cache {cached}")
        if errors:
            failures.append(f"Chromium finds the page not installable: {errors}")
        if manifest.get("errors"):
            failures.append(f"the manifest has errors: {manifest['errors']}")
        seen = browser.evaluate("[canvas.width, canvas.height, innerWidth, innerHeight]")
        screen = browser.probe(3)
        print(f"drawing: canvas {seen[:2]} for a {seen[2]}x{seen[3]} page at ratio 3; engine {screen}")
        if seen[0] > 2 * seen[2] or seen[1] > 2 * seen[3] or screen["pixelScale"] > 2.01:
            failures.append(f"at ratio 3 the canvas draws {seen[:2]} for {seen[2:]} CSS pixels (more than 2x)")

        server.stop()
        try:
            browser.open(server.url())
            offline = menu(browser, "the menu with the server gone")
            shot = browser.shot("offline.png")
            drawn, how = web.shows_a_screen(shot)
            controlled = browser.evaluate("!!navigator.serviceWorker.controller")
            print(f"offline: {offline} (controlled {controlled}; {how}) -> {shot}")
            if "LEVEL 1" not in offline or not drawn or not controlled:
                failures.append(f"a reload without the server did not show the menu ({offline}, {how})")
        finally:
            server.start()
        if first and "LEVEL 1" not in first:
            failures.append(f"a new game's menu shows {first}")
    except AssertionError as error:
        failures.append(f"offline: {error}")
    finally:
        browser.close()


def check_new_build(failures):
    """A new build served where an old one was cached: the next visit fills a new cache under
    the new hash and deletes the old one."""
    folder = tempfile.mkdtemp(prefix="vantle-build-")
    shutil.copytree(web.WEB, folder, dirs_exist_ok=True)
    server = Server(folder)
    browser = Phone()
    try:
        browser.open(server.url())
        menu(browser)
        first = web.wait_for(browser, "the offline copy", lambda: offline_copy(browser), 120)[0]
        worker = os.path.join(folder, "sw.js")
        with open(worker, encoding="utf-8") as f:
            text = f.read()
        with open(worker, "w", encoding="utf-8") as f:
            f.write(re.sub(r"const VERSION = '\w+'", "const VERSION = '0123456789abcdef'", text))
        for packed in ("sw.js.gz", "sw.js.br"):
            with contextlib.suppress(FileNotFoundError):
                os.remove(os.path.join(folder, packed))
        browser.open(server.url())
        menu(browser, "the menu of the new build")
        caches = web.wait_for(browser, "the new build's cache alone", lambda: (lambda names: names if names == [
            "vantle-0123456789abcdef"] else None)(browser.evaluate("caches.keys()", wait=True)), 60)
        print(f"a new build: the caches were {first}, then {caches}")
    except AssertionError as error:
        failures.append(f"new build: {error}")
    finally:
        browser.close()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def check_second_tab(server, failures):
    browser = Phone()
    second = None
    try:
        browser.open(server.url())
        menu(browser)
        saved(browser)
        second = browser.new_tab(server.url())
        texts = menu(second, "the second tab's menu")
        shot = second.shot("second-tab.png")
        state = second.evaluate("Module.vantleStore.state()")
        print(f"second tab: {state}, {texts} -> {shot}")
        if HELD_NOTE not in texts or state != "held":
            failures.append(f"the second tab does not say another tab holds the save: {state}, {texts}")
        # The second tab's own purchases (two, to leave fewer coins) stay in its memory; the
        # first tab's one reaches storage.
        buy_upgrade(second)
        second_bought, _ = buy_upgrade(second)
        bought, shown = buy_upgrade(browser)
        if bought is None:
            failures.append(f"the first tab could not buy an upgrade (the upgrades showed {shown})")
            return
        saved(browser)
        second.pump(1)
        kept = coins_kept(browser)
        print(f"purchases: the second tab's left it {second_bought} coins, the first tab's {bought}; "
              f"IndexedDB holds {kept}")
        if kept != bought or second_bought == bought:
            failures.append(f"the first tab's purchase ({bought} coins left) is not what storage holds ({kept}; "
                            f"the second tab left {second_bought})")
    except AssertionError as error:
        failures.append(f"second tab: {error}")
    finally:
        if second:
            second.close()
        browser.close()


def check_no_storage(server, failures):
    browser = Phone("Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});")
    try:
        browser.open(server.url())
        texts = menu(browser, "the menu without IndexedDB")
        shot = browser.shot("no-storage.png")
        print(f"no IndexedDB: {browser.evaluate('Module.vantleStore.state()')}, {texts} -> {shot}")
        if NO_STORAGE_NOTE not in texts:
            failures.append(f"without IndexedDB the menu does not say progress is not saved: {texts}")
        width, height, _ = PHONE
        start = browser.probe(2)
        browser.drag(width // 2, height * 3 // 4, 0, -80, 1.5)
        walked = browser.probe(2)
        browser.lift()
        print(f"no IndexedDB: the leader from {start} to {walked}")
        if not start or not walked or walked[1] - start[1] < 2:
            failures.append(f"without IndexedDB a finger on the stick did not walk the leader ({start} to {walked})")
    except AssertionError as error:
        failures.append(f"no storage: {error}")
    finally:
        browser.close()


def check_cleared_storage(server, failures):
    browser = Phone()
    try:
        browser.open(server.url())
        menu(browser)
        saved(browser)
        before = browser.evaluate(STORED_FILE, wait=True) is not None
        browser.call("Storage.clearDataForOrigin", origin=f"http://127.0.0.1:{server.port}",
                     storageTypes="indexeddb")
        browser.pump(1)
        cleared = browser.evaluate(STORED_FILE, wait=True) is not None
        bought, shown = buy_upgrade(browser)
        if bought is None:
            failures.append(f"after clearing, no upgrade could be bought (the upgrades showed {shown})")
            return
        deadline = time.time() + 30
        while time.time() < deadline and not browser.evaluate("Module.vantleSaved()"):
            browser.pump(0.5)
        kept = coins_kept(browser)
        note = [t for t in browser.probe(0) or [] if "SAV" in t]
        print(f"storage cleared: the store in IndexedDB before {before}, after clearing {cleared}; the purchase left "
              f"{bought}, IndexedDB holds {kept}; state {browser.evaluate('Module.vantleStore.state()')}, note {note}")
        if kept != bought and not note:
            failures.append(f"after the storage was cleared the purchase ({bought}) was neither stored ({kept}) "
                            f"nor noted")
    except AssertionError as error:
        failures.append(f"cleared storage: {error}")
    finally:
        browser.close()


def time_to_menu(browser, url):
    start = time.time()
    browser.open(url)
    deadline = start + 300
    while time.time() < deadline:
        if web.menu_texts(browser):
            return time.time() - start
        browser.pump(0.1)
    return None


def measure_start(server):
    for name, mbits, latency in NETWORKS:
        browser = Phone()
        try:
            browser.call("Network.enable")
            if mbits:
                rate = mbits * 1e6 / 8
                browser.call("Network.emulateNetworkConditions", offline=False, latency=latency,
                             downloadThroughput=rate, uploadThroughput=rate)
            first = time_to_menu(browser, server.url())
            web.wait_for(browser, "the offline copy", lambda: offline_copy(browser), 300)
            again = time_to_menu(browser, server.url())
            shown = lambda t: "not reached" if t is None else f"{t:.1f} s"
            print(f"time to the menu, {name}: first visit {shown(first)}, second visit {shown(again)}")
        except AssertionError as error:
            print(f"time to the menu, {name}: not measured ({error})")
        finally:
            browser.close()


def main():
    if not os.path.exists(os.path.join(web.WEB, "sw.js")):
        sys.exit("no build/web/sw.js: run `make web` first")
    os.makedirs(SCREENS, exist_ok=True)
    server = Server()
    failures = []
    try:
        for check in (check_offline_and_install, check_second_tab, check_no_storage, check_cleared_storage):
            check(server, failures)
        check_new_build(failures)
        measure_start(server)
    finally:
        server.stop()
    for failure in failures:
        print("FAILED:", failure)
    print(f"test-web (installed app): {0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
