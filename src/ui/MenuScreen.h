#pragma once
// MenuScreen: the level caption and the way into play. Every showing resets the player and
// reloads the level scene of the counter; a press off the controls or a push of the stick
// starts the game, once per showing. When the preference store cannot save (read-only, held
// by another copy of the game, unusable) the save warning shows why; otherwise it is hidden.

#include "flow/LevelManager.h"
#include "flow/VantlePlayer.h"
#include "platform/interface/TextLabel.h"
#include "platform/store/PreferenceStore.h"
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

  // The reason line of the save warning; empty when the store saves.
  static std::string SaveWarningText(StoreAccess access);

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
  bool started_ = false;  // StartGame ran since the last Show
};

}  // namespace vantle
