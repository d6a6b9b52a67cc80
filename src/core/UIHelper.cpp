/*
 * Answers pointer-over-interface queries and projects world points onto a canvas through the main
 * camera.
 */
#include "core/UIHelper.h"

#include "platform/interface/Canvas.h"
#include "platform/interface/Interface.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"

namespace vantle::UIHelper {

bool IsOverUI() {
  InterfaceSystem* interface = Engine::Current().FindService<InterfaceSystem>();
  if (!interface) return false;
  // The mouse is asked about first, as pointer -1; touch 0 is asked about only when that says no.
  return interface->IsPointerOverControl(-1) || interface->IsPointerOverControl(0);
}

glm::vec3 ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition, const Canvas& canvas) {
  return ConvertWorldPositionToUIPosition(worldPosition, canvas.rect().size());
}

glm::vec3 ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition, const glm::vec2& canvasSize) {
  Camera* camera = Camera::main();
  if (!camera) throw MissingInstanceError("There is no main camera to project with");
  const glm::vec3 viewport = camera->WorldToViewportPoint(worldPosition);
  // Viewport coordinates are fractions of the view, so subtracting half the size moves the origin
  // to the centre: on a 1000 by 600 canvas, (0.75, 0.5) becomes (250, 0).
  return {viewport.x * canvasSize.x - canvasSize.x / 2, viewport.y * canvasSize.y - canvasSize.y / 2, 0};
}

}  // namespace vantle::UIHelper
