#pragma once
// Colliders: the shapes the physics world knows about. A collider joins the engine's
// PhysicsWorld when it becomes active and enabled (OnEnable) and leaves it in OnDisable; one
// that is destroyed or switched off counts as gone at once, even before its OnDisable runs.
//
// Trigger calls: in each physics step, for every pair of overlapping colliders in which at
// least one is a trigger, each trigger's object hears about the other collider (see
// PhysicsWorld in platform/physics/Physics.h for the order of the calls). Two colliders that are not
// triggers never meet, nor do two static ones, nor two colliders of the same object.
//
// The layer is the object's layer (0..31). A collider never meets one whose layer is in its
// `excludeLayers`, nor one that excludes its own layer: neither hears of the other, and the
// world keeps no pair for them, so a crowd of triggers that have nothing to tell each other
// costs no more than its members. Shapes follow the object's world placement and scale;
// `center` is in the object's local space, so it is scaled and turned with it.

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/objects/Component.h"
#include "platform/physics/PhysicsShapes.h"

namespace vantle {

class PhysicsWorld;

class Collider : public Component {
 public:
  Collider() = default;
  // Copies the configuration only; the copy joins the world on its own OnEnable.
  Collider(const Collider& other)
      : Component(other),
        isTrigger(other.isTrigger),
        isStatic(other.isStatic),
        center(other.center),
        excludeLayers(other.excludeLayers) {}

  template <typename V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("isStatic", isStatic);
    v("center", center);
    v("excludeLayers", excludeLayers);
  }

  void OnEnable() final;
  void OnDisable() final;
  // The object's other components hear about overlaps; colliders themselves never do.
  void OnTriggerEnter(Collider&) final {}
  void OnTriggerStay(Collider&) final {}

  // In the world: active, enabled, not destroyed and joined.
  bool isInWorld() const { return world_ && isActiveAndEnabled(); }

  // Reports overlaps to the objects' components instead of being solid. Read on joining; a
  // collider that is not static also takes a change at the next step (its overlaps then
  // start over).
  bool isTrigger = false;
  // Never moves: placed once and left out of every step's updates; two static colliders never
  // meet. A moving collider marked static becomes static at the next step (so code may set
  // it after AddComponent); a static one stays put until it is disabled and enabled again.
  bool isStatic = false;
  // Centre of the shape in the object's local space, in local units. Default: the origin.
  glm::vec3 center{0};
  // Layers it never meets (bit n = layer n). A collider that is not static takes a change of
  // this or of its object's layer at the next step (its overlaps then start over); a static
  // one reads both when it joins. Default: none.
  uint32_t excludeLayers = 0;

 protected:
  // The shape in world space for the object's current placement.
  virtual WorldShape PlaceShape(const Transform& transform) const = 0;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;  // the world it joined; null while out of it
  uint32_t serial_ = 0;            // join number: a collider that joins again is new
  int body_ = -1;                  // its record in the world's moving or fixed bodies
  bool filedStatic_ = false;       // which of the two
};

class SphereCollider final : public Collider {
 public:
  template <typename V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius);
  }

  // Radius in local units (>= 0), scaled by the largest axis of the object's world scale.
  // Default: 0.5.
  float radius = 0.5f;

 protected:
  WorldShape PlaceShape(const Transform& transform) const override;
};

class BoxCollider final : public Collider {
 public:
  template <typename V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("size", size);
  }

  // Full extents along the object's local x, y, z in local units (each >= 0), scaled per axis.
  // Default: a unit cube.
  glm::vec3 size{1};

 protected:
  WorldShape PlaceShape(const Transform& transform) const override;
};

class CapsuleCollider final : public Collider {
 public:
  template <typename V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius);
    v("height", height);
  }

  // Radius in local units (>= 0), scaled by the larger of the object's world x and z scale.
  // Default: 0.5.
  float radius = 0.5f;
  // Total height along the object's local y including both rounded ends, in local units,
  // scaled by the world y scale. A height below twice the radius gives a sphere. Default: 2.
  float height = 2;

 protected:
  WorldShape PlaceShape(const Transform& transform) const override;
};

}  // namespace vantle
