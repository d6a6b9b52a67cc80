#pragma once
// MenuScreen: the level caption and the way into play. Every showing resets the player and
// reloads the level scene of the counter; a press off the controls or a push of the stick
// starts the game, once per showing. While a popup, the upgrades or the settings panel is up
// over it, nothing starts play, and a stick held from then on starts it only once let go.
// While progress is not saved (SaveNote) the save warning shows why; otherwise it is hidden.

#include "flow/LevelManager.h"
#include "flow/VantlePlayer.h"
#include "platform/interface/TextLabel.h"
#include "ui/UiWindow.h"

namespace vantle {

class MenuScreen : public UiWindow {
 public:
  static constexpr float StickThreshold = 0.2f;  // an axis must pass this to start play

  template <typename V>
  void Fields(V& v) {
    UiWindow::Fields(v);
    v("levelLabel", levelLabel);
    v("saveWarning", saveWarning);
    v("saveWarningReason", saveWarningReason);
  }

  void OnCreate() override;
  void OnUpdate() override;
  void Show() override;
  // Into play. The start tests fire on every frame the stick is held, also while this screen
  // fades out, so only the first call of a showing starts the game.
  void StartGame();

  static inline Ref<MenuScreen> instance;
  Ref<TextLabel> levelLabel;
  Ref<GameObject> saveWarning;       // shown while progress is not saved
  Ref<TextLabel> saveWarningReason;  // why not

 private:
  Ref<LevelManager> _levelManager;
  Ref<VantlePlayer> _vantlePlayer;
  // Something over the menu takes the keys and the stick: a popup (shown, queued or fading), the
  // upgrades or the settings panel (open; once closing they go with the menu as it fades).
  static bool AnythingOver();

  bool started_ = false;     // StartGame ran since the last Show
  bool stickTaken_ = false;  // the stick was held while something was over the menu, and still is
};

}  // namespace vantle
