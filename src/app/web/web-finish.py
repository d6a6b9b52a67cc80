#!/usr/bin/python3
"""Finishes the browser build after each link: writes the loader's file sizes into the page,
the service worker with the build's file list and a version hash of those files, copies the
manifest, and precompresses what a server sends (.gz always, .br when Debian's `brotli` is
installed). Python's standard library only.

    web-finish.py OUT_DIR SOURCE_DIR
"""

import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

LOADED = ["vantle.js", "vantle.wasm", "vantle.data"]  # fetched by the page's loader, counted on its bar
CACHED = ["vantle.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"] + LOADED
COMPRESSED = ["vantle.html", "vantle.js", "vantle.wasm", "vantle.data", "manifest.webmanifest", "sw.js"]


def fill_page(out):
    path = os.path.join(out, "vantle.html")
    with open(path, encoding="utf-8") as f:
        page = f.read()
    sizes = {name: os.path.getsize(os.path.join(out, name)) for name in LOADED}
    filled, count = re.subn(r"const BUILD = \{.*?\};", lambda _: f"const BUILD = {json.dumps({'sizes': sizes})};",
                            page, count=1)
    if count != 1:
        sys.exit("web-finish: the page has no `const BUILD = {...};` line")
    with open(path, "w", encoding="utf-8") as f:
        f.write(filled)


def version(out):
    digest = hashlib.sha256()
    for name in CACHED:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(out, name), "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
    return digest.hexdigest()[:16]


def write_worker(out, source, hashed):
    with open(os.path.join(source, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", hashed).replace("@FILES@", json.dumps(CACHED))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


def compress(out):
    brotli = shutil.which("brotli")
    running = []
    for name in COMPRESSED:
        path = os.path.join(out, name)
        if brotli:  # at once, as brotli's best takes seconds on the larger files
            running.append(subprocess.Popen([brotli, "-f", "-q", "11", "-o", path + ".br", path]))
        elif os.path.exists(path + ".br"):
            os.remove(path + ".br")  # an older build's, which would be served for this one
        with open(path, "rb") as f, gzip.GzipFile(path + ".gz", "wb", 9, mtime=0) as packed:
            shutil.copyfileobj(f, packed)
    if any(process.wait() for process in running):
        sys.exit("web-finish: brotli failed")


def main():
    out, source = sys.argv[1], sys.argv[2]
    shutil.copyfile(os.path.join(source, "manifest.webmanifest"), os.path.join(out, "manifest.webmanifest"))
    fill_page(out)
    hashed = version(out)
    write_worker(out, source, hashed)
    compress(out)
    print(f"web-finish: build {hashed}; precompressed with gzip{' and brotli' if shutil.which('brotli') else ''}")


if __name__ == "__main__":
    main()
