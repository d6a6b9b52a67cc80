#pragma once
// NavigationSystem: the engine's navigation worlds, one per scene (keyed by scene id), each
// with its mesh and crowd. A world is built from the scene's NavMeshSurface and
// NavMeshObstacle components the first time it is needed, which is normally when the first
// agent of the scene joins (its first update), after the scene's objects exist. Additive
// scenes each get their own world: an agent uses its object's scene.
//
// A world goes when its scene is unloaded: when its last agent leaves (agents leave as the
// scene's objects are torn down), or at the next world lookup if it has no agents.

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/navigation/NavWorld.h"
#include "platform/objects/EngineService.h"
#include "platform/objects/Scene.h"

namespace vantle {

class NavigationSystem : public EngineService {
 public:
  explicit NavigationSystem(Engine& engine);
  ~NavigationSystem() override;

  // The world of `scene`, built on first use (logged when the scene has no surface).
  NavWorld& WorldOf(Scene scene);
  // The world of `scene` if it was built and not dropped, else nullptr.
  NavWorld* FindWorld(Scene scene);
  // The point of the scene's mesh nearest to `point` within `maxDistance` metres to the sides.
  std::optional<glm::vec3> SamplePosition(Scene scene, const glm::vec3& point, float maxDistance);
  // The corners of the way over the scene's mesh from `from` towards `to` (NavWorld::FindPath).
  std::vector<glm::vec3> CalculatePath(Scene scene, const glm::vec3& from, const glm::vec3& to);
  // An agent left `world`: drops it if that was the last one of an unloaded scene.
  void Released(NavWorld& world);

 private:
  void DropUnloaded();

  std::vector<std::unique_ptr<NavWorld>> worlds_;
};

}  // namespace vantle
