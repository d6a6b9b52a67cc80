#pragma once
// AlertPopup: a plain dialog; its text and controls are the scene's. Nothing queues it yet.

#include "ui/UiPopup.h"

namespace vantle {

class AlertPopup : public UiPopup {
 public:
  template <typename V>
  void Fields(V& v) {
    UiPopup::Fields(v);
  }

  void OnCreate() override { instance = Ref<AlertPopup>(this); }

  static inline Ref<AlertPopup> instance;
};

}  // namespace vantle
