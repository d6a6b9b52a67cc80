#include "platform/navigation/NavigationRegistration.h"

#include "platform/content/Registration.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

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
