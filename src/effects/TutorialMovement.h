#pragma once
// TutorialMovement: moves its object along a figure-eight (the lemniscate of Bernoulli), the
// motion of a tutorial hint. Every frame it sets the local position outright from scaled game
// time, so the parent places the figure and the motion stops while the clock stands still.
//
// An interface element is laid out by its RectTransform, not its Transform, so there the
// figure drives the anchored position (x and y) instead, in canvas units.

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace vantle {

class TutorialMovement : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("radiusX", radiusX);
    v("radiusY", radiusY);
    v("speed", speed);
  }

  void OnUpdate() override;

  // The point of the figure at angle `theta` (radians): (radiusX, 0, 0) at 0, the origin at
  // pi/2, (-radiusX, 0, 0) at pi.
  glm::vec3 PointAt(double theta) const;
  // Puts the object at the point of angle `theta`, as a frame would.
  void ShowAt(double theta);

  float radiusX = 2;  // half-width of the figure, local units
  float radiusY = 2;  // vertical scale: the figure reaches about 0.354 * radiusY up and down
  float speed = 2;    // radians per second of game time; a loop takes 2 pi / speed seconds
};

}  // namespace vantle
