#pragma once
// TextPrefab: one floating text of the pool. Setup places it in the world, restarts its
// prepared tween and shows the string; it stays parallel to the screen while it is active.
// It is free for reuse once its tween stops playing.

#include <string>

#include <glm/vec3.hpp>

#include "effects/Facing.h"
#include "platform/interface/TextLabel.h"
#include "platform/motion/Tween.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace vantle {

class TextPrefab : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("text", text);
    v("tween", tween);
  }

  void OnUpdate() override { FaceCamera(); }

  // Starts one floating text of `label` at `worldPosition` with font size `size`, tinted
  // `tint`: the tween's colours take its red, green and blue and keep their own alpha, so a
  // reused text never keeps the tint of its last use.
  void Setup(const std::string& label, const glm::vec3& worldPosition, float size,
             const Color& tint = Color::White());
  // True while its tween is not playing (a never-used instance is free).
  bool IsAvailable() const;

  Ref<TextLabel> text;  // shows the string; text and font size are set per use
  Ref<Tween> tween;     // the animation prepared in the object template

 private:
  // Forward along the main camera's forward; left as it is while there is no main camera.
  void FaceCamera();

  FacingKeeper facing_;
};

}  // namespace vantle
