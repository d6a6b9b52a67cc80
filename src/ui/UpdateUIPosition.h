#pragma once
// UpdateUIPosition: keeps an interface element over a world object: each frame its anchored
// position is the object's place on screen in canvas units from the canvas centre, plus
// `offset`.

#include <glm/vec2.hpp>

#include "platform/interface/RectTransform.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Transform.h"

namespace vantle {

class UpdateUIPosition : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("worldObject", worldObject);
    v("offset", offset);
    v("canvasRect", canvasRect);
  }

  void OnUpdate() override;

  Ref<Transform> worldObject;
  glm::vec2 offset{0};
  Ref<RectTransform> canvasRect;
};

}  // namespace vantle
