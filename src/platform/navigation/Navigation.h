#pragma once
// Navigation in one include: the mesh boxes, the agent, the per-scene worlds and the
// registration of the navigation types.

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationRegistration.h"
#include "platform/navigation/NavigationSystem.h"
