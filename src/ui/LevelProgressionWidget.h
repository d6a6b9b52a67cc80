#pragma once
// LevelProgressionWidget: the in-game progress bar: the share of the level's buildings that
// the player's team owns, as the fill's width (its right anchor, 0..1) and as "owned/all".
// A level without buildings (a run level) has no share to show, and the bar hides.

#include "platform/interface/CanvasGroup.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class LevelProgressionWidget : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("fill", fill);
    v("label", label);
    v("group", group);
  }

  void OnUpdate() override;

  // 0..1; 0 while the level has no buildings or no human leader.
  float share() const { return share_; }

  Ref<RectTransform> fill;  // stretched from the left by its right anchor
  Ref<TextLabel> label;
  Ref<CanvasGroup> group;  // the bar's, hidden while there is nothing to count

 private:
  float share_ = 0;
  int owned_ = -1;  // the counts last shown; -1 before the first frame
  int all_ = -1;
};

}  // namespace vantle
