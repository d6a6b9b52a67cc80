/*
 * Makes the collider types known by name, registering Collider first because the three shapes name
 * it as their second type.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/content/Registration.h"
#include "platform/physics/Collider.h"

namespace vantle {

void RegisterPhysicsTypes() {
  Register<Collider>("Collider");
  Register<SphereCollider, Collider>("SphereCollider");
  Register<BoxCollider, Collider>("BoxCollider");
  Register<CapsuleCollider, Collider>("CapsuleCollider");
}

}  // namespace vantle
