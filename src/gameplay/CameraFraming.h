#pragma once
// CameraFraming: how a level wants the camera to frame its field: the rig's offset from the
// player's leader and its pitch. A level scene carries one (make_levels.py sizes it to the
// field); CameraFollow uses the framing of the level loaded and its own offset otherwise.

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace vantle {

class CameraFraming : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("offset", offset);
    v("pitch", pitch);
  }

  // Hands itself to the scene's CameraFollow, so a level loaded later frames at once.
  void OnEnable() override;

  glm::vec3 offset{0, 21, -17};  // world axes, from the leader to the rig
  float pitch = 52;              // degrees the camera looks down, 0..90
};

}  // namespace vantle
