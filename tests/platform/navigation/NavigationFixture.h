#pragma once
// A headless engine with navigation, and builders for ground, obstacles and agents.

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

#include "platform/navigation/Navigation.h"
#include "platform/objects/HeadlessRunner.h"

namespace vantle::testing {

inline float Apart(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Ground distance of `p` from the line through `a` and `b`.
inline float OffLine(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec2 along = glm::normalize(glm::vec2(b.x - a.x, b.z - a.z));
  const glm::vec2 r(p.x - a.x, p.z - a.z);
  return std::abs(along.x * r.y - along.y * r.x);
}

struct NavFixture {
  Engine engine;
  HeadlessRunner runner{engine};

  NavFixture() { RegisterNavigationTypes(); }

  GameObject& Ground(glm::vec3 size) {
    GameObject& ground = CreateObject("Ground");
    ground.AddComponent<NavMeshSurface>().size = size;
    return ground;
  }
  // A box standing on the ground at `position`, turned by `yaw` degrees.
  GameObject& Obstacle(glm::vec3 position, glm::vec3 size, float yaw = 0) {
    GameObject& box = CreateObject("Obstacle");
    box.transform().SetPosition(position);
    box.transform().SetEulerAngles({0, yaw, 0});
    NavMeshObstacle& obstacle = box.AddComponent<NavMeshObstacle>();
    obstacle.center = {0, size.y / 2, 0};
    obstacle.size = size;
    return box;
  }
  NavMeshAgent& Agent(glm::vec3 position) {
    GameObject& object = CreateObject("Agent");
    object.transform().SetPosition(position);
    return object.AddComponent<NavMeshAgent>();
  }
  // Steps `seconds` of frames, calling `each` after every one.
  void Run(double seconds, const std::function<void()>& each = {}) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
      runner.Step();
      if (each) each();
    }
  }
};

// The point is closer than `margin` to the obstacle's box, or in it (seen from above).
inline bool Inside(const GameObject& box, glm::vec3 point, float margin) {
  const glm::vec3 local = box.transform().InverseTransformPoint(point);
  const glm::vec3 half = box.GetComponent<NavMeshObstacle>()->size / 2.0f;
  const glm::vec2 outside(std::max(std::abs(local.x) - half.x, 0.0f),
                          std::max(std::abs(local.z) - half.z, 0.0f));
  return glm::length(outside) < margin;
}

}  // namespace vantle::testing
