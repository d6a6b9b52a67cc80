#pragma once
// The saved game in a browser: the data directory is emscripten's IndexedDB-backed file
// system. Files are written in memory; Flush copies them to IndexedDB, which is what survives
// a reload. The stores' files are watched, so every save (the preference store's Save, each
// event the event store keeps) is flushed within the frame it happened in.

namespace vantle {

class WebStorage {
 public:
  // Where the stores' files live.
  static constexpr const char* kDirectory = "/save";

  // Mounts kDirectory and loads what was stored, then calls the exported function
  // VantleWebStart(context) once it is there (the load is asynchronous).
  static void MountThenStart(void* context);

  // Flushes when a file in kDirectory changed since the last look (the look is kept by the page).
  static void FlushIfChanged();
  // Copies the directory to IndexedDB now.
  static void Flush();
};

}  // namespace vantle
