/*
 * Registers the avoidance enumeration and the mesh surface, obstacle and agent components by name.
 * ResetPath is the one navigation operation that can be called by name.
 */
#include "platform/NavigationTypes.h"

#include "platform/NavMeshAgent.h"
#include "platform/NavMeshSurface.h"
#include "platform/Registration.h"

namespace vantle {

void RegisterNavigationTypes() {
  RegisterEnum<NavAvoidance>(
      "NavAvoidance",
      {{"None", NavAvoidance::None}, {"Separation", NavAvoidance::Separation}, {"Full", NavAvoidance::Full}});
  Register<NavMeshSurface>("NavMeshSurface");
  Register<NavMeshObstacle>("NavMeshObstacle");
  Register<NavMeshAgent>("NavMeshAgent").Operation("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace vantle
