#pragma once
// QuitPopup: the question the back press asks on the menu before the game ends ("Quit?").
// YES (or the back press again, see BackPress.h) ends the game, which saves as it ends; NO,
// the cross, Enter (NO is the main button) and a controller's Start close it. It only
// records the answer: the application reads it before each frame (QuitChosen).

#include "ui/UiPopup.h"

namespace vantle {

class QuitPopup : public UiPopup {
 public:
  template <typename V>
  void Fields(V& v) {
    UiPopup::Fields(v);
  }

  void OnCreate() override { instance = Ref<QuitPopup>(this); }
  void Show() override {
    quitChosen = false;
    UiPopup::Show();
  }

  // Queued like any popup, so the press that asks is not also read as its answer.
  void Ask() { AddPopup(); }
  // YES.
  void Quit() { quitChosen = true; }

  static inline Ref<QuitPopup> instance;
  bool quitChosen = false;  // YES pressed since the popup last showed
};

}  // namespace vantle
