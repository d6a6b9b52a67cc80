#include "core/UIHelper.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Interface.h"

namespace vantle::UIHelper {

bool IsOverUI() {
  InterfaceSystem* interface = Engine::Current().FindService<InterfaceSystem>();
  if (!interface) return false;
  return interface->IsPointerOverControl(-1) || interface->IsPointerOverControl(0);
}

glm::vec3 ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition, const Canvas& canvas) {
  return ConvertWorldPositionToUIPosition(worldPosition, canvas.rect().size());
}

glm::vec3 ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition, const glm::vec2& canvasSize) {
  Camera* camera = Camera::main();
  if (!camera) throw MissingInstanceError("There is no main camera to project with");
  const glm::vec3 viewport = camera->WorldToViewportPoint(worldPosition);
  return {viewport.x * canvasSize.x - canvasSize.x / 2, viewport.y * canvasSize.y - canvasSize.y / 2, 0};
}

}  // namespace vantle::UIHelper
