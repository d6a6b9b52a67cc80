#pragma once
// RewardedVideoPopup: stands in for a rewarded video in editor mode (AdManager queues it).
// Success pays the waiting reward once and closes; Fail, or any close, drops it unpaid.

#include "ui/UiPopup.h"

namespace vantle {

class RewardedVideoPopup : public UiPopup {
 public:
  template <typename V>
  void Fields(V& v) {
    UiPopup::Fields(v);
  }

  void OnCreate() override { instance = Ref<RewardedVideoPopup>(this); }
  void Close() override;

  void Success();
  void Fail() { Close(); }

  static inline Ref<RewardedVideoPopup> instance;
};

}  // namespace vantle
