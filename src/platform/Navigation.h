#pragma once
// Navigation in one include: the mesh boxes, the agent, the per-scene worlds and the
// registration of the navigation types.

#include "platform/NavMeshAgent.h"
#include "platform/NavMeshSurface.h"
#include "platform/NavigationSystem.h"
#include "platform/NavigationTypes.h"
