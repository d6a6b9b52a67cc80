#include "gameplay/CameraFollow.h"

#include <algorithm>

#include <glm/common.hpp>

#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "platform/objects/Transform.h"

namespace vantle {

void CameraFollow::OnUpdate() {
  const MyPlayer* leader = MyPlayer::instance.Get();
  if (!leader) return;
  const glm::vec3 goal = leader->transform().position() + offset;
  const float share = std::clamp(Time::deltaTime() * speed, 0.0f, 1.0f);
  transform().SetPosition(glm::mix(transform().position(), goal, share));
}

void CameraFollow::Test() {
  if (const MyPlayer* leader = target.Get()) transform().SetPosition(leader->transform().position() + offset);
}

}  // namespace vantle
