#pragma once
// NavMeshSurface and NavMeshObstacle: the boxes a scene's navigation mesh is built from.
//
// The mesh of a scene is built once, when it is first needed (an agent's first update,
// SetDestination or Warp, or NavigationSystem::SamplePosition), from the surfaces and
// obstacles of that scene whose objects are active (activeSelf up to the root) and whose
// components are enabled. Boxes added, moved or removed after that do not change the mesh.

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace vantle {

// Walkable ground: the top face of a box given in the object's local frame (so the object's
// position, rotation and scale place it). A size.y of 0 makes a flat plane at center.y.
// The walkable area keeps agentRadius away from the ground's edges and from obstacles.
class NavMeshSurface : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("center", center);
    v("size", size);
    v("agentRadius", agentRadius);
    v("cellSize", cellSize);
  }

  glm::vec3 center{0, 0, 0};  // box centre, local units
  glm::vec3 size{10, 0, 10};  // box extent, local units [each 0, 200]
  // Clearance baked into the mesh, metres [0.05, 5]. The scene's first surface sets it (and
  // cellSize) for the whole mesh; agents wider than this may brush walls.
  float agentRadius = 0.5f;
  // Precision of the mesh: the side of a voxel, metres [0.05, 1]. Smaller is more exact and
  // slower to build (a 100 m square at 0.2 m is 250,000 cells).
  float cellSize = 0.2f;
};

// A box that blocks walking wherever it stands on a surface: centre and size in the object's
// local frame, turned and scaled with it. Ground from its bottom (less a step of 0.4 m) to
// its top is cut out of the mesh.
class NavMeshObstacle : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("center", center);
    v("size", size);
  }

  glm::vec3 center{0, 0, 0};  // box centre, local units
  glm::vec3 size{1, 1, 1};    // box extent, local units [each 0, 200]
};

}  // namespace vantle
