#pragma once
// Facing: what the labels and floating texts that stay parallel to the screen share.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Transform.h"

namespace vantle {

// Turns a transform to face along a direction, and again only when the direction, its
// parent's rotation or its own rotation changed since: turning it anew would set the same
// rotation, yet mark every transform below it to be composed again (every label and building
// icon, every frame).
class FacingKeeper {
 public:
  void Face(Transform& transform, const glm::vec3& forward) {
    const Transform* parent = transform.parent();
    const glm::quat parentRotation = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
    if (kept_ && forward == forward_ && parentRotation == parentRotation_ &&
        transform.localRotation() == local_)
      return;
    transform.SetForward(forward);
    kept_ = true;
    forward_ = forward;
    parentRotation_ = parentRotation;
    local_ = transform.localRotation();
  }

 private:
  bool kept_ = false;
  glm::vec3 forward_{0};
  glm::quat parentRotation_{1, 0, 0, 0};
  glm::quat local_{1, 0, 0, 0};
};

}  // namespace vantle
