/*
 * Turns game time into an angle and the angle into a point, then writes that point to whichever
 * transform lays the object out.
 */
#include "effects/TutorialMovement.h"

#include <cmath>

#include "platform/interface/RectTransform.h"
#include "platform/objects/Clock.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

namespace vantle {

glm::vec3 TutorialMovement::PointAt(double theta) const {
  // As cos(2 theta) is 1 - 2 sin^2 theta, the denominator stays between 2 and 4 and never reaches
  // zero.
  const double s = 2 / (3 - std::cos(2 * theta));  // 1 / (1 + sin^2 theta)
  return {static_cast<float>(radiusX * s * std::cos(theta)),
          static_cast<float>(radiusY * s * std::sin(2 * theta) * 0.5), 0.0f};
}

void TutorialMovement::OnUpdate() { ShowAt(Time::time() * speed); }

void TutorialMovement::ShowAt(double theta) {
  const glm::vec3 point = PointAt(theta);
  if (auto* rect = GetComponent<RectTransform>())
    rect->anchoredPosition = {point.x, point.y};
  else
    transform().SetLocalPosition(point);
}

}  // namespace vantle
