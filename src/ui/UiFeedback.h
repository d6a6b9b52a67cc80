#pragma once
// UiFeedback: a hint in the world beside something the player's leader can use. It shows
// (its tween forward) while the leader is closer than minDistanceToShowUI on the ground
// plane, and hides (backward) once it is not; each change plays the tween once.

#include <string>

#include "core/SafeEvent.h"
#include "platform/interface/TextLabel.h"
#include "platform/motion/Tween.h"
#include "platform/objects/Component.h"
#include "platform/render/SpriteRenderer.h"

namespace vantle {

class UiFeedback : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("label", label);
    v("sprite", sprite);
    v("tween", tween);
  }

  void OnStart() override { onChangeState.Register(*this, &UiFeedback::OnChangeState); }
  void OnDestroy() override { onChangeState.Unregister(*this, &UiFeedback::OnChangeState); }
  void OnUpdate() override;

  bool Appear() const { return _appear; }
  // A change fires onChangeState first (its handlers still read the old value), then stores.
  void SetAppear(bool value);
  void OnChangeState(bool val);
  void Setup(const std::string& labelText, const std::string& icon);

  Ref<TextLabel> label;
  Ref<SpriteRenderer> sprite;
  Ref<Tween> tween;  // forward shows the hint, backward hides it

 private:
  bool _appear = false;
  SafeEvent<bool> onChangeState;
};

}  // namespace vantle
