#pragma once
// InGameScreen: the overlay shown while a level is played. Leaders read `instance` when the
// level starts, before the screen is first shown, so the world scene starts it switched on.

#include "platform/interface/TextLabel.h"
#include "ui/UiWindow.h"

namespace vantle {

class InGameScreen : public UiWindow {
 public:
  template <typename V>
  void Fields(V& v) {
    UiWindow::Fields(v);
    v("levelText", levelText);
  }

  void OnCreate() override { instance = Ref<InGameScreen>(this); }

  static inline Ref<InGameScreen> instance;
  Ref<TextLabel> levelText;  // held for the scene; the screen never writes it
};

}  // namespace vantle
