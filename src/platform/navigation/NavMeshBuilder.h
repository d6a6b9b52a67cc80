#pragma once
// Building a scene's navigation mesh with Recast: the surfaces' top faces are rasterized as
// walkable ground, the obstacles' footprints are cut out, the rest is eroded by the agent
// radius and turned into one Detour tile.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/objects/Scene.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtObstacleAvoidanceQuery;

namespace vantle {

// Frees Detour objects with their own allocator.
struct DetourDeleter {
  void operator()(dtNavMesh* mesh) const;
  void operator()(dtNavMeshQuery* query) const;
  void operator()(dtCrowd* crowd) const;
  void operator()(dtObstacleAvoidanceQuery* query) const;
};
template <typename T>
using DetourPtr = std::unique_ptr<T, DetourDeleter>;

// A box in some object's local frame.
struct NavBox {
  glm::mat4 toWorld{1};  // the object's local-to-world matrix
  glm::vec3 center{0};   // local units
  glm::vec3 size{1};     // local units [each >= 0]
};

struct NavBuildSettings {
  float cellSize = 0.2f;     // voxel side, metres [0.05, 1]
  float cellHeight = 0.1f;   // voxel height, metres [> 0]
  float agentRadius = 0.5f;  // clearance from edges and obstacles, metres [> 0]
  float agentHeight = 2.0f;  // headroom needed, metres [> 0]
  float maxClimb = 0.4f;     // highest step walked up or down, metres [>= 0]
};

struct NavGeometry {
  std::vector<NavBox> surfaces;   // walkable top faces
  std::vector<NavBox> obstacles;  // blocked footprints
  NavBuildSettings settings;      // from the first surface
};

// The enabled surfaces and obstacles on objects of `scene` that are active up to their root.
NavGeometry CollectNavGeometry(Scene scene);

// One-tile mesh with every walkable polygon flagged, so Detour's default filter accepts it.
// Null when nothing is walkable (the reason is logged).
DetourPtr<dtNavMesh> BuildNavMesh(const NavGeometry& geometry);

}  // namespace vantle
