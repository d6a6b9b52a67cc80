#pragma once
// CanvasGroup: fades and gates a whole subtree of the interface.

#include "platform/objects/Component.h"

namespace vantle {

class CanvasGroup : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("hidesWorldLabels", hidesWorldLabels);
  }

  float alpha = 1;             // 0..1, multiplies the subtree's colours
  bool interactable = true;    // buttons below take clicks
  bool blocksRaycasts = true;  // the subtree counts for "pointer over the interface"
  // A full-screen overlay: while it shows, labels in the world fade out with its alpha (so
  // numbers never read through a dimmed screen); at alpha 1 none is drawn.
  bool hidesWorldLabels = false;
};

}  // namespace vantle
