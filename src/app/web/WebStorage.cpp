#include "app/web/WebStorage.h"

#include <emscripten.h>

namespace vantle {

// The work is storage.js's (Module.vantleStore), run before the game's code.

void WebStorage::MountThenStart(void* context) {
  EM_ASM({ Module.vantleStore.start(UTF8ToString($0)).then(function() { Module._VantleWebStart($1); }); },
         kDirectory, context);
}

void WebStorage::FlushIfChanged() {
  EM_ASM({ Module.vantleStore.flushIfChanged(); });
}

void WebStorage::Flush() {
  EM_ASM({ Module.vantleStore.flush(); });
}

BrowserSave WebStorage::State() {
  return static_cast<BrowserSave>(EM_ASM_INT({ return Module.vantleStore.code(); }));
}

}  // namespace vantle
