#pragma once
// LevelHint: a line that introduces what is new in a level, the first time it is played. When
// play starts on its level (the in-game screen shows, or already shows as the level arrives,
// as on a retry) it writes `text` to the in-game screen's LevelHintBanner, unless the
// preference store holds "Hint" + `key`; it stores that key (1) and saves as it shows, so the
// line shows once ever, over restarts and retries. A level run by itself (no game-flow
// controller) or a world without a banner shows nothing. The banner goes with the level.

#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class LevelHintBanner;
class UiWindow;

class LevelHint : public Component {
 public:
  static constexpr const char* kKeyPrefix = "Hint";

  template <typename V>
  void Fields(V& v) {
    v("key", key);
    v("text", text);
  }

  void OnStart() override;    // listens for the in-game screen; shows at once when play runs already
  void OnDisable() override;  // the level goes: its line with it

  // The preference-store key that says the hint was shown.
  std::string StoreKey() const { return kKeyPrefix + key; }
  // Whether it has been shown, in this run or an earlier one.
  bool Seen() const;

  std::string key;   // names the hint in the store, non-empty: "SecondRival"
  std::string text;  // at most two banner lines: "A second rival! Beat both to win."

 private:
  void OnScreenLoaded(UiWindow* window);
  void PlayStarted();

  Ref<LevelHintBanner> shownOn_;
};

}  // namespace vantle
