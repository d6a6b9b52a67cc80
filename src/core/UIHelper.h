#pragma once
// Questions about the interface.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vantle {

class Canvas;

namespace UIHelper {

// Whether the mouse, or else the first touch, is over an interface element. False when the
// interface has never been set up.
bool IsOverUI();
// The point of `canvas` over a world position, relative to the canvas centre, in canvas units.
glm::vec3 ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition, const Canvas& canvas);
// The same for a canvas of `canvasSize` units (z 0), as the main camera sees it;
// MissingInstanceError without a main camera.
glm::vec3 ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition, const glm::vec2& canvasSize);

}  // namespace UIHelper
}  // namespace vantle
