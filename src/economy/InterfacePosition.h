#pragma once
// Local positions that work for interface elements as well as for plain objects.
//
// An interface element (an object with a RectTransform, not itself a Canvas) is laid out by
// its RectTransform, so its Transform's placement does not show. Its local position is the
// offset of its pivot from the pivot of its layout parent (the nearest ancestor with a Canvas
// or a RectTransform; a canvas's pivot is its centre), in canvas units, with z 0. For an
// element anchored at the centre of its parent this is its anchoredPosition. Anything else
// uses its Transform's local position.

#include <glm/vec3.hpp>

namespace vantle {

class Transform;

namespace InterfacePosition {

glm::vec3 LocalPosition(const Transform& element);
// Moves `element` so that LocalPosition reads `position` (z is ignored for interface elements).
void SetLocalPosition(Transform& element, const glm::vec3& position);
// The local position that would put `mover` where `target` is (on the same canvas), whatever
// the parents of the two.
glm::vec3 LocalPositionAt(const Transform& target, const Transform& mover);

}  // namespace InterfacePosition
}  // namespace vantle
