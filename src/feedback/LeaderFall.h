#pragma once
// LeaderFall: on a computer leader's template, the fall of a beaten leader, seen and heard.
// It follows the leader's "Lose" animation parameter, as an animator's transition would:
// once the parameter turns on, the figure (body, head and cap; not the label or the white
// flag) tips over sideways about its feet, away from the flag, with a small bounce as it
// lands, and the fall sound plays from the leader. It lies there for the rest of the level.

#include <string>

#include "platform/motion/Animator.h"
#include "platform/objects/AnimationCurve.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Transform.h"

namespace vantle {

class LeaderFall : public Component {
 public:
  static constexpr const char* kParameter = "Lose";

  template <typename V>
  void Fields(V& v) {
    v("animator", animator);
    v("figure", figure);
    v("sound", sound);
    v("duration", duration);
    v("angle", angle);
    v("curve", curve);
  }

  void OnUpdate() override;

  bool fallen() const { return _elapsed >= 0; }

  Ref<Animator> animator;
  Ref<Transform> figure;  // what tips over, turned about its own origin (the feet)
  std::string sound = "Fall";
  float duration = 0.55f;  // seconds of game time
  float angle = 84;        // degrees from upright at the end
  // Progress (0..1) to the share of `angle`: falling faster and faster, a bounce on landing.
  AnimationCurve curve =
      AnimationCurve({{0, 0, 0, 0}, {0.62f, 1, 3.2f, -1.5f}, {0.8f, 0.92f, 0, 0}, {1, 1, 0, 0}});

 private:
  void Pose(float progress);

  float _elapsed = -1;  // seconds since the fall began; negative while standing
};

}  // namespace vantle
