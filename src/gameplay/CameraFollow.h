#pragma once
// CameraFollow: keeps the camera rig at a fixed offset from the human leader, closing a
// share of the gap every frame. It never turns the camera.

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class MyPlayer;

class CameraFollow : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("target", target);
    v("offset", offset);
    v("speed", speed);
  }

  // Follows MyPlayer::instance; stands still while there is none.
  void OnUpdate() override;
  // Puts the rig at `target` plus the offset at once (nothing without a target).
  void Test();

  Ref<MyPlayer> target;
  glm::vec3 offset{0};  // world axes
  float speed = 5;      // share of the gap closed per second [0, 100]
};

}  // namespace vantle
