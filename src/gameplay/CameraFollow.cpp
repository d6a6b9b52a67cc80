/*
 * Moves the rig a share of the way to the human leader each frame, and turns it by the same share
 * while a framing is held. The framing arrives through Use, either from a level's framing as it is
 * enabled or from the search in the start step. Both goals read it afresh on each call, so they
 * fall back once it is gone.
 */
#include "gameplay/CameraFollow.h"

#include <algorithm>

#include <glm/common.hpp>

#include "gameplay/CameraFraming.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Transform.h"

namespace vantle {

void CameraFollow::OnStart() {
  if (!framing_.Get())
    if (CameraFraming* found = FindFirst<CameraFraming>()) Use(*found);
}

void CameraFollow::Use(CameraFraming& framing) { framing_ = Ref<CameraFraming>(&framing); }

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
  const glm::vec3 goal = leader->transform().position() + GoalOffset();
  // At speed 5 a frame of 0.02 s closes 0.1 of the gap; the cap of 1 keeps a long frame from
  // overshooting.
  const float share = std::clamp(Time::deltaTime() * speed, 0.0f, 1.0f);
  transform().SetPosition(glm::mix(transform().position(), goal, share));
  if (const auto turn = GoalRotation())
    transform().SetRotation(glm::slerp(transform().rotation(), *turn, share));
}

void CameraFollow::Test() {
  const MyPlayer* leader = target.Get();
  if (!leader) return;
  transform().SetPosition(leader->transform().position() + GoalOffset());
  if (const auto turn = GoalRotation()) transform().SetRotation(*turn);
}

}  // namespace vantle
