#include "feedback/LeaderFall.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "effects/SoundManager.h"
#include "platform/objects/Clock.h"

namespace vantle {

void LeaderFall::OnUpdate() {
  if (!fallen()) {
    const Animator* pose = animator.Get();
    if (!pose || !pose->GetBool(kParameter)) return;
    _elapsed = 0;
    SoundManager::Instance().PlayAudio(sound, transform());
    Pose(0);
    return;
  }
  if (_elapsed >= duration) return;
  _elapsed += Time::deltaTime();
  Pose(std::min(1.0f, _elapsed / duration));
}

// About the leader's forward axis, towards its -x side: clear of the flag, which rises on
// its +x side.
void LeaderFall::Pose(float progress) {
  Transform* body = figure.Get();
  if (!body) return;
  const float tipped = glm::radians(angle * curve.Evaluate(progress));
  body->SetLocalRotation(glm::angleAxis(tipped, glm::vec3(0, 0, 1)));
}

}  // namespace vantle
