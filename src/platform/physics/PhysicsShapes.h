#pragma once
// The exact geometry behind the physics world: collider shapes placed in the world, their
// bounding boxes, overlap tests between any two of them and ray tests against one. The
// broadphase only proposes pairs whose (padded) boxes touch; these tests decide.
//
// Shapes are closed: two shapes that only touch overlap.

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace vantle {

enum class ShapeKind : unsigned char { Sphere, Box, Capsule };

// One collider's shape in world space, with the object's placement and scale applied.
struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  // Sphere and capsule radius in metres (>= 0). Unused for boxes.
  float radius = 0;
  // World position of the shape's centre.
  glm::vec3 center{0};
  // Box: half its size along each of `axes` (>= 0). Capsule: y is half the length of the
  // segment between the centres of its two end spheres (>= 0). Unused for spheres.
  glm::vec3 halfExtents{0};
  // Unit world directions of the shape's local x, y and z (columns). A capsule's segment runs
  // along column 1. Unused for spheres.
  glm::mat3 axes{1};
};

// A world-space axis-aligned box.
struct Aabb {
  glm::vec3 min{0};
  glm::vec3 max{0};
};

// The smallest axis-aligned box around the shape.
Aabb BoundsOf(const WorldShape& shape);

// True when the shapes share at least one point.
bool Overlaps(const WorldShape& a, const WorldShape& b);

// Distance along the ray from `origin` (unit `direction`) to where it enters the shape, if that
// is within `maxDistance`. A ray starting inside the shape does not hit it.
std::optional<float> RayEntry(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                              float maxDistance);

}  // namespace vantle
