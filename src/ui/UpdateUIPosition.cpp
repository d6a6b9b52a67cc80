/*
 * Converts the followed object's world position using the canvas size and writes it to this
 * element. While any of the three references is missing, the element stays where it was.
 */
#include "ui/UpdateUIPosition.h"

#include "core/UIHelper.h"
#include "platform/objects/GameObject.h"

namespace vantle {

void UpdateUIPosition::OnUpdate() {
  const Transform* followed = worldObject.Get();
  const RectTransform* canvas = canvasRect.Get();
  RectTransform* self = GetComponent<RectTransform>();
  if (!followed || !canvas || !self) return;
  const glm::vec3 at =
      UIHelper::ConvertWorldPositionToUIPosition(followed->position(), canvas->canvasRect().size());
  self->anchoredPosition = glm::vec2(at) + offset;
}

}  // namespace vantle
