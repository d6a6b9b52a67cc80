#pragma once
// Registers the navigation components (NavMeshSurface, NavMeshObstacle, NavMeshAgent) and the
// NavAvoidance enumeration, so scene and template files can name them.

namespace vantle {

void RegisterNavigationTypes();

}  // namespace vantle
