#pragma once
// FailedScreen: shown when the player is beaten; its retry reloads the same level.

#include "ui/UiWindow.h"

namespace vantle {

class FailedScreen : public UiWindow {
 public:
  template <typename V>
  void Fields(V& v) {
    UiWindow::Fields(v);
  }

  void OnCreate() override { instance = Ref<FailedScreen>(this); }
  // Reloads the level; the screen stays until the scene's binding switches it.
  void Restart();

  static inline Ref<FailedScreen> instance;
};

}  // namespace vantle
