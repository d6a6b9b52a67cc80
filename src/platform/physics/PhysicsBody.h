#pragma once
// PhysicsBody: what steps and queries read of one collider in the physics world (internal to
// platform/physics).

#include <cstdint>

#include "platform/physics/PhysicsShapes.h"

class btBroadphaseProxy;
struct btDbvtNode;

namespace vantle {

class Collider;
class GameObject;

// Packed together so that walking the pair cache does not chase every collider's own memory.
// The broadphase entry (or, for a solo body, its leaf in SoloBodies) points back at it.
struct PhysicsBody {
  // What the pair walk reads first comes first.
  const GameObject* object;
  Collider* collider;
  uint32_t serial;
  bool trigger;
  bool live;          // active, enabled and not destroyed when this step began
  uint32_t layerBit;  // its object's layer as filed (0 outside 0..31)
  uint32_t exclude;   // the layers it never meets, as filed
  WorldShape shape;
  Aabb bounds;  // as filed in the broadphase: grown ahead of a moving collider
  btBroadphaseProxy* proxy;
  int group = 0;               // broadphase group by kind (Physics.cpp)
  uint32_t filing = 0;         // counts filings world-wide: a pair of two filings is one overlap
  btDbvtNode* leaf = nullptr;  // a solo body's leaf, instead of a proxy
};

// Closed boxes, as Bullet's trees test them: touching counts.
inline bool Touch(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

}  // namespace vantle
