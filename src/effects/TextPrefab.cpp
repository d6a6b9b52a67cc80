#include "effects/TextPrefab.h"

#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"

namespace vantle {

void TextPrefab::Setup(const std::string& label, const glm::vec3& worldPosition, float size,
                       const Color& tint) {
  transform().SetPosition(worldPosition);
  tween->fromColor = Color(tint.r, tint.g, tint.b, tween->fromColor.a);
  tween->toColor = Color(tint.r, tint.g, tint.b, tween->toColor.a);
  tween->GoTo(0);  // shows the start state before the new string appears
  text->text = label;
  text->fontSize = size;
  tween->PlayForward();
  FaceCamera();
}

bool TextPrefab::IsAvailable() const { return !tween->IsPlaying(); }

void TextPrefab::FaceCamera() {
  // A level scene run on its own may have no camera; the text then keeps its rotation.
  if (const Camera* camera = Camera::main()) facing_.Face(transform(), camera->transform().forward());
}

}  // namespace vantle
