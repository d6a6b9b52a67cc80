#pragma once
// Registers the collider types for scene files: Collider, SphereCollider, BoxCollider,
// CapsuleCollider. Calling it again changes nothing.

namespace vantle {

void RegisterPhysicsTypes();

}  // namespace vantle
