/*
 * Keeps a list of navigation worlds, searched by scene, and builds one when a lookup finds none.
 * Both queries go through WorldOf, so even a single path request can trigger a full mesh build,
 * while FindWorld only looks. Each world sits behind its own unique_ptr, so a reference handed out
 * stays valid while the list grows or other worlds are dropped.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>

#include "platform/objects/Log.h"

namespace vantle {

NavigationSystem::NavigationSystem(Engine&) {}
NavigationSystem::~NavigationSystem() = default;

NavWorld& NavigationSystem::WorldOf(Scene scene) {
  if (NavWorld* world = FindWorld(scene)) return *world;
  DropUnloaded();
  const NavGeometry geometry = CollectNavGeometry(scene);
  if (geometry.surfaces.empty())
    Log::Error("Navigation: scene '{}' has no NavMeshSurface; its agents cannot move", scene.name());
  worlds_.push_back(std::make_unique<NavWorld>(scene, BuildNavMesh(geometry), geometry.settings.agentRadius));
  return *worlds_.back();
}

NavWorld* NavigationSystem::FindWorld(Scene scene) {
  for (const auto& world : worlds_)
    if (world->scene() == scene) return world.get();
  return nullptr;
}

std::optional<glm::vec3> NavigationSystem::SamplePosition(Scene scene, const glm::vec3& point,
                                                          float maxDistance) {
  return WorldOf(scene).NearestPoint(point, maxDistance);
}

std::vector<glm::vec3> NavigationSystem::CalculatePath(Scene scene, const glm::vec3& from,
                                                       const glm::vec3& to) {
  return WorldOf(scene).FindPath(from, to);
}

// May destroy `world`, so the caller must not touch it afterwards. A loaded scene keeps its world
// even with no agents.
void NavigationSystem::Released(NavWorld& world) {
  if (world.agentCount() == 0 && !world.scene().isLoaded())
    std::erase_if(worlds_, [&](const auto& w) { return w.get() == &world; });
}

void NavigationSystem::DropUnloaded() {
  std::erase_if(worlds_, [](const auto& w) { return w->agentCount() == 0 && !w->scene().isLoaded(); });
}

}  // namespace vantle
