/*
 * Converts each collider's local settings and its object's world placement into the shape used by
 * the physics world, and handles joining and leaving that world. Each PlaceShape starts from the
 * same Placement, then applies the scale in the way its shape allows.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/objects/Engine.h"
#include "platform/physics/Physics.h"

namespace vantle {

namespace {

// The world placement of a collider's object: the scale is read from the world matrix's axes,
// so it includes every parent's scale.
struct Placement {
  glm::vec3 center;
  glm::vec3 scale;
  // A reference, so a Placement must not outlive the transform it was made from.
  const Transform& transform;
  glm::mat3 axes() const { return glm::mat3_cast(transform.rotation()); }
};

Placement PlacementOf(const Transform& transform, const glm::vec3& localCenter) {
  const glm::mat4& world = transform.localToWorldMatrix();
  // Column lengths are never negative, so a mirrored object still gets positive sizes.
  return {transform.TransformPoint(localCenter),
          glm::vec3(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                    glm::length(glm::vec3(world[2]))),
          transform};
}

}  // namespace

void Collider::OnEnable() { Engine::Current().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  // Null while the collider is in no world, and then there is nothing to leave.
  if (world_) world_->Remove(*this);
}

WorldShape SphereCollider::PlaceShape(const Transform& transform) const {
  const Placement at = PlacementOf(transform, center);
  WorldShape shape;
  shape.kind = ShapeKind::Sphere;
  shape.center = at.center;  // a sphere has no use for its axes
  // A sphere cannot stretch: radius 0.5 at scale (1, 3, 2) becomes 1.5.
  shape.radius = std::abs(radius) * std::max({at.scale.x, at.scale.y, at.scale.z});
  return shape;
}

WorldShape BoxCollider::PlaceShape(const Transform& transform) const {
  const Placement at = PlacementOf(transform, center);
  WorldShape shape;
  shape.kind = ShapeKind::Box;
  shape.center = at.center;
  shape.axes = at.axes();
  shape.halfExtents = 0.5f * glm::abs(size) * at.scale;
  return shape;
}

WorldShape CapsuleCollider::PlaceShape(const Transform& transform) const {
  const Placement at = PlacementOf(transform, center);
  WorldShape shape;
  shape.kind = ShapeKind::Capsule;
  shape.center = at.center;
  shape.axes = at.axes();
  shape.radius = std::abs(radius) * std::max(at.scale.x, at.scale.z);
  // Half the length between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5. Zero
  // leaves a sphere.
  shape.halfExtents.y = std::max(0.0f, 0.5f * std::abs(height) * at.scale.y - shape.radius);
  return shape;
}

}  // namespace vantle
