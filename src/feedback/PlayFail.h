#pragma once
// PlayFail: plays a prepared failure animation on the player's death. Before its first frame
// it adds the tween's PlayForward to VantlePlayer's onDie, so every death plays it again. The
// handler stays registered; once the tween is gone the event skips it.

#include "platform/motion/Tween.h"
#include "platform/objects/Ref.h"

namespace vantle {

class PlayFail : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("fail", fail);
  }

  void OnStart() override;

  Ref<Tween> fail;  // the animation to play on death
};

}  // namespace vantle
