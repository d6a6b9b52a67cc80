#pragma once
// CameraFraming: how a level wants the camera to frame its field. A level scene carries one
// (make_levels.py and make_run_levels.py write it); CameraFollow uses the framing of the
// level loaded and its own offset otherwise.
//
// Without a field (fieldSize 0, a run's track) the rig keeps `offset` from the leader and
// looks down by `pitch`. With one (a battle) the rig frames the field by FieldView: it
// stands `offset`'s length from the leader, tilts by `pitch` on an upright phone and more
// on a wider screen, and keeps the whole view on the field.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "gameplay/FieldView.h"
#include "platform/objects/Component.h"

namespace vantle {

class CameraFraming : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("offset", offset);
    v("pitch", pitch);
    v("fieldCenter", fieldCenter);
    v("fieldSize", fieldSize);
  }

  // Hands itself to the scene's CameraFollow, so a level loaded later frames at once.
  void OnEnable() override;

  // The field on the ground, x across and z along; not valid without one.
  FieldRect field() const { return {fieldCenter - fieldSize * 0.5f, fieldCenter + fieldSize * 0.5f}; }

  glm::vec3 offset{0, 21, -17};  // world axes, from the leader to the rig
  float pitch = 52;              // degrees the camera looks down, 0..90
  glm::vec2 fieldCenter{0};      // world x and z of the field's middle
  glm::vec2 fieldSize{0};        // metres across (x) and along (z), >= 0; 0: no field
};

}  // namespace vantle
