#pragma once
// The saved game in a browser: the data directory is in memory, and storage.js copies its
// files to IndexedDB, which is what survives a reload. The stores' files are watched, so every
// save (the preference store's Save, each event the event store keeps) is flushed within the
// frame it happened in.

namespace vantle {

// Whether this page's saves reach the browser's storage (storage.js's codes).
enum class BrowserSave {
  kSaving = 0,   // they do
  kFailing = 1,  // the last flush failed, even on a new connection; it is tried again
  kHeld = 2,     // another tab of the game holds the save: this one read it and writes nothing
  kNone = 3,     // no storage (none in this browser, or it could not be read): memory only
};

class WebStorage {
 public:
  // Where the stores' files live.
  static constexpr const char* kDirectory = "/save";

  // Makes kDirectory and loads what was stored, then calls the exported function
  // VantleWebStart(context) once it is there (the load is asynchronous; it always ends).
  static void MountThenStart(void* context);

  // Flushes when a file in kDirectory changed since the last look (the look is kept by the page).
  static void FlushIfChanged();
  // Copies the directory to IndexedDB now.
  static void Flush();
  static BrowserSave State();
};

}  // namespace vantle
