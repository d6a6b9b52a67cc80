#pragma once
// LookAtCamera: keeps its object facing the way the main camera looks (parallel to the view,
// not turned towards the camera's position), so flat labels and icons read square on.

#include "effects/Facing.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"

namespace vantle {

class LookAtCamera : public Component {
 public:
  void OnUpdate() override { Setup(); }

  void Setup() {
    if (const Camera* camera = Camera::main()) facing_.Face(transform(), camera->transform().forward());
  }
  void DisableGameobject() { gameObject().SetActive(false); }
  void EnableGameobject() { gameObject().SetActive(true); }

 private:
  FacingKeeper facing_;
};

}  // namespace vantle
