#pragma once
// LevelText: keeps a label reading "LEVEL n" for the level being played. The counter moves
// on at victory, while the in-game overlay is hidden, so the label follows it every frame.

#include "platform/interface/TextLabel.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class LevelText : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("label", label);
  }

  void OnUpdate() override;

  Ref<TextLabel> label;
};

}  // namespace vantle
