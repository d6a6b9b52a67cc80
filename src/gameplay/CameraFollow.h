#pragma once
// CameraFollow: keeps the camera rig on the human leader, closing a share of the gap every
// frame. The offset and the pitch come from the level's CameraFraming while there is one;
// otherwise the follow keeps its own offset and never turns the rig, so a level without a
// framing looks as the world scene sets the rig.
//
// A framing with a field frames it by FieldView: the point followed (the leader, eased)
// moves as before, and the rig's pose is fitted to it every frame for the main camera's
// view angle and the screen's shape as it is now, so the view never leaves the field and a
// resized window is framed again at once.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "gameplay/FieldView.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class CameraFraming;
class MyPlayer;

class CameraFollow : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("target", target);
    v("offset", offset);
    v("speed", speed);
  }

  void OnStart() override;  // takes a framing that was there before it
  // Follows MyPlayer::instance; stands still while there is none.
  void OnUpdate() override;
  // Puts the rig at `target` plus the offset (and the framing's pitch) at once (nothing
  // without a target).
  void Test();

  // Frames by `framing` from now on, easing there like a move of the leader.
  void Use(CameraFraming& framing);
  // The offset and rotation it aims for without a field; no rotation without a framing.
  glm::vec3 GoalOffset() const;
  std::optional<glm::quat> GoalRotation() const;

  Ref<MyPlayer> target;
  glm::vec3 offset{0};  // world axes; without a framing
  float speed = 5;      // share of the gap closed per second [0, 100]

 private:
  // The framing's field pose round `focus`, when it has a field.
  std::optional<FieldPose> FieldPoseAt(const glm::vec3& focus) const;

  Ref<CameraFraming> framing_;
  std::optional<glm::vec3> focus_;  // the eased point a field framing follows
};

}  // namespace vantle
