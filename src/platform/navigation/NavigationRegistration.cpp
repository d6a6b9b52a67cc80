#include "platform/navigation/NavigationRegistration.h"

#include "platform/content/Registration.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace vantle {

void RegisterNavigationTypes() {
  RegisterEnum<NavAvoidance>(
      "NavAvoidance",
      {{"None", NavAvoidance::None}, {"Separation", NavAvoidance::Separation}, {"Full", NavAvoidance::Full}});
  // The voxels of a mesh grow with (size / cellSize)²: these bounds keep a build within a
  // few hundred megabytes at worst.
  Register<NavMeshSurface>("NavMeshSurface")
      .Range("size", 0, 200)
      .Range("agentRadius", 0.05, 5)
      .Range("cellSize", 0.05, 1);
  Register<NavMeshObstacle>("NavMeshObstacle").Range("size", 0, 200);
  Register<NavMeshAgent>("NavMeshAgent")
      .Operation("ResetPath", &NavMeshAgent::ResetPath)
      .Range("speed", 0, 50)
      .Range("acceleration", 0, 500)
      .Range("stoppingDistance", 0, 100)
      .Range("radius", 0.05, 5)
      .Range("height", 0.1, 10)
      .Range("avoidancePriority", 0, 99);
}

}  // namespace vantle
