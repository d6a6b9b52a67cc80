#pragma once
// The game in a browser page: the app, driven one frame per animation frame, with the saved
// game flushed to the browser's persistent storage whenever a store file changes.

#include <memory>
#include <string>

#include "app/App.h"

namespace vantle {

class WebPreferences;

class WebGame {
 public:
  explicit WebGame(AppOptions options);

  bool ready() const { return app_.ready(); }
  // One frame; false once the game has stopped (its error screen's QUIT).
  bool Frame();
  // Saves now and flushes to storage: the page is being hidden or left.
  void SaveAndFlush();
  // For the page and the browser test, as JSON: what = 0, the texts the interface shows now
  // (a list); 2, the player's leader's place on the ground ([x, z], null without one); 3, the
  // engine's screen (width, height, pixelScale, safeInsets [left, right, top, bottom], and the
  // frames run); otherwise the cost of the frames so far (frames, totalMs, meanMs, worstMs).
  // Valid until the next call.
  const char* Probe(int what);

 private:
  // The page's safe-area insets into the engine's screen, before the frame steps.
  void FollowSafeInsets();
  std::string ShownTexts();
  std::string ScreenShown();
  static std::string LeaderPlace();
  std::string FrameCost() const;

  App app_;
  WebPreferences* store_ = nullptr;  // the engine's preference store, in its service slot
  int frames_ = 0;
  double frameMilliseconds_ = 0;
  double worstMilliseconds_ = 0;
  std::string probe_;
};

}  // namespace vantle
