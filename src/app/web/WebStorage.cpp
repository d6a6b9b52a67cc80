#include "app/web/WebStorage.h"

#include <emscripten.h>

namespace vantle {

void WebStorage::MountThenStart(void* context) {
  // clang-format off
  EM_ASM({
    const dir = UTF8ToString($0);
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    // One flush at a time; one asked for meanwhile runs after it, so the last write is kept.
    // Module.vantleFlushes counts the finished ones; Module.vantleSaved() says whether the
    // files as last looked at are all in IndexedDB (the browser test waits on both).
    Module.vantleFlushes = 0;
    Module.vantleSaved = function() {
      return !Module.vantleFlushing && Module.vantleStoredLook === Module.vantleLastLook;
    };
    Module.vantleFlush = function() {
      if (Module.vantleFlushing) { Module.vantleFlushAgain = true; return; }
      Module.vantleFlushing = true;
      const look = Module.vantleLastLook;
      FS.syncfs(false, function(error) {
        Module.vantleFlushing = false;
        if (error) console.error("Vantle: the game could not be saved in the browser: " + error);
        else { Module.vantleFlushes++; Module.vantleStoredLook = look; }
        if (Module.vantleFlushAgain) { Module.vantleFlushAgain = false; Module.vantleFlush(); }
      });
    };
    FS.syncfs(true, function(error) {
      if (error) console.error("Vantle: the saved game could not be read: " + error);
      Module._VantleWebStart($1);
    });
  }, kDirectory, context);
  // clang-format on
}

void WebStorage::FlushIfChanged() {
  // Sizes and modification times to the millisecond (stat's seconds would miss a second
  // save within the same second); the files are few and small.
  // clang-format off
  const bool changed = EM_ASM_INT({
    const dir = UTF8ToString($0);
    let look = "";
    for (const name of FS.readdir(dir).sort()) {
      if (name === "." || name === "..") continue;
      const info = FS.stat(dir + "/" + name);
      look += name + ":" + info.size + ":" + info.mtime.getTime() + ";";
    }
    if (look === Module.vantleLastLook) return 0;
    Module.vantleLastLook = look;
    return 1;
  }, kDirectory);
  // clang-format on
  if (changed) Flush();
}

void WebStorage::Flush() {
  EM_ASM({ Module.vantleFlush(); });
}

}  // namespace vantle
