/*
 * Eases the camera rig after MyPlayer::instance in one of two ways. While the framing has a valid
 * field, the leader's position is eased into focus_ and the whole pose is fitted to that point;
 * otherwise the rig's own position and rotation are eased toward GoalOffset and GoalRotation. Test
 * takes the same two paths without easing, from target instead.
 */
#include "gameplay/CameraFollow.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "gameplay/CameraFraming.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"

namespace vantle {

void CameraFollow::OnStart() {
  if (!framing_.Get())
    if (CameraFraming* found = FindFirst<CameraFraming>()) Use(*found);
}

void CameraFollow::Use(CameraFraming& framing) { framing_ = Ref<CameraFraming>(&framing); }

std::optional<FieldPose> CameraFollow::FieldPoseAt(const glm::vec3& focus) const {
  const CameraFraming* framing = framing_.Get();
  if (!framing || !framing->field().valid()) return std::nullopt;
  FieldFit fit;
  fit.field = framing->field();
  fit.leader = focus;
  // Only the offset's length counts here: {0, 21, -17} gives about 27 m, and FrameField derives
  // the direction from the pitch.
  fit.distance = glm::length(framing->offset);
  fit.pitch = framing->pitch;
  if (const Camera* camera = Camera::main()) {
    fit.fieldOfView = camera->fieldOfView;
    fit.aspect = camera->aspect();
  }
  return FrameField(fit);
}

glm::vec3 CameraFollow::GoalOffset() const {
  const CameraFraming* framing = framing_.Get();
  return framing ? framing->offset : offset;
}

std::optional<glm::quat> CameraFollow::GoalRotation() const {
  const CameraFraming* framing = framing_.Get();
  if (!framing) return std::nullopt;
  return QuatFromEuler({std::clamp(framing->pitch, 0.0f, 90.0f), 0, 0});
}

void CameraFollow::OnUpdate() {
  const MyPlayer* leader = MyPlayer::instance.Get();
  if (!leader) return;
  const glm::vec3 at = leader->transform().position();
  // The clamp keeps a long frame from overshooting: at speed 5, 20 ms closes a tenth of the gap
  // and 200 ms or more all of it.
  const float share = std::clamp(Time::deltaTime() * speed, 0.0f, 1.0f);
  if (const CameraFraming* framing = framing_.Get(); framing && framing->field().valid()) {
    focus_ = glm::mix(focus_.value_or(at), at, share);
    const FieldPose pose = *FieldPoseAt(*focus_);
    transform().SetPositionAndRotation(pose.position, QuatFromEuler({pose.pitch, 0, 0}));
    return;
  }
  // Dropped so that a later field framing starts at the leader rather than at a stale point.
  focus_.reset();
  const glm::vec3 goal = at + GoalOffset();
  transform().SetPosition(glm::mix(transform().position(), goal, share));
  if (const auto turn = GoalRotation())
    transform().SetRotation(glm::slerp(transform().rotation(), *turn, share));
}

void CameraFollow::Test() {
  const MyPlayer* leader = target.Get();
  if (!leader) return;
  const glm::vec3 at = leader->transform().position();
  if (const auto pose = FieldPoseAt(at)) {
    focus_ = at;
    transform().SetPositionAndRotation(pose->position, QuatFromEuler({pose->pitch, 0, 0}));
    return;
  }
  transform().SetPosition(at + GoalOffset());
  if (const auto turn = GoalRotation()) transform().SetRotation(*turn);
}

}  // namespace vantle
