#pragma once
// HideMeshOnAwake: a placement marker's mesh (a spawn point, a trigger volume) shows while a
// scene is edited and is switched off when the object is created in play. Only that renderer
// stops drawing; the object, its children and its colliders stay active.

#include "platform/objects/Ref.h"
#include "platform/render/Renderer.h"

namespace vantle {

class HideMeshOnAwake : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("renderer", renderer);
  }

  // Switches `renderer` off; an unset one means the object's own renderer.
  void OnCreate() override;

  Ref<Renderer> renderer;
};

}  // namespace vantle
