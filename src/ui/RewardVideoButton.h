#pragma once
// RewardVideoButton: on a reward button, the watch icon while a rewarded video can be shown
// and the loading icon while none can. The button itself stays as it is.

#include "platform/interface/Button.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"

namespace vantle {

class RewardVideoButton : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("rewardButton", rewardButton);
    v("watchAdIcon", watchAdIcon);
    v("loadingAdIcon", loadingAdIcon);
  }

  void OnUpdate() override;
  // Set-up helper: the button on this object.
  void Reset() { rewardButton = Ref<Button>(GetComponent<Button>()); }

  Ref<Button> rewardButton;
  Ref<GameObject> watchAdIcon;
  Ref<GameObject> loadingAdIcon;
};

}  // namespace vantle
