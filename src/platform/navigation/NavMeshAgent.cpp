/*
 * Connects a component to a slot in its scene's NavWorld and forwards movement requests to it.
 * OnUpdate, SetDestination, SetVelocity and Warp start with Join, which takes a slot when there is
 * none for the current scene; Leave gives it back. The world pointer and the slot in link_ are set
 * and cleared together, and a null world means outside the crowd. The read accessors and ResetPath
 * do not join, and the accessors return resting values there.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/navigation/NavigationSystem.h"
#include "platform/objects/Engine.h"

namespace vantle {

namespace {

constexpr float kTurnSpeed = 0.1f;  // m/s; slower motion (jostling at rest) keeps the heading

glm::vec3 ToVec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

}  // namespace

bool NavMeshAgent::Join() {
  const Scene scene = gameObject().scene();
  if (link_.world && link_.world->scene() == scene) return true;
  Leave();  // it moved to another scene
  if (!isActiveAndEnabled()) return false;
  NavWorld& world = Engine::Current().Service<NavigationSystem>().WorldOf(scene);
  const int slot = world.Add(*this, transform().position());
  if (slot < 0) {
    if (world.hasMesh() && !reportedOffMesh_)
      Log::Error("NavMeshAgent '{}' is not on the navigation mesh of scene '{}'", name(), scene.name());
    reportedOffMesh_ = true;
    return false;
  }
  // Joining rearms the message, so a later failure to join can be logged again.
  reportedOffMesh_ = false;
  link_.world = &world;
  link_.slot = slot;
  return true;
}

void NavMeshAgent::Leave() {
  NavWorld* world = link_.world;
  if (!world) return;
  world->Remove(link_.slot);
  // The link is cleared before the system hears of the release, so this agent no longer refers to
  // the world by then.
  link_.world = nullptr;
  link_.slot = -1;
  Engine::Current().Service<NavigationSystem>().Released(*world);
}

void NavMeshAgent::OnDisable() { Leave(); }

void NavMeshAgent::OnUpdate() {
  if (!Join()) return;
  link_.world->Step(Time::frameCount(), Time::deltaTime());
  const dtCrowdAgent& agent = link_.world->Agent(link_.slot);
  transform().SetPosition(ToVec(agent.npos));
  const glm::vec3 ground(agent.vel[0], 0, agent.vel[2]);
  // Comparing squares avoids a root, and the threshold also keeps a zero vector from becoming a
  // heading. Height was dropped above, so the object only yaws.
  if (glm::dot(ground, ground) > kTurnSpeed * kTurnSpeed) transform().SetForward(ground);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  return Join() && link_.world->SetDestination(link_.slot, target);
}

bool NavMeshAgent::SetVelocity(const glm::vec3& wanted) {
  if (!Join()) return false;
  glm::vec3 ground(wanted.x, 0, wanted.z);
  const float top = isStopped ? 0 : std::max(speed, 0.0f);
  const float length = glm::length(ground);
  // Shortens the vector to the top speed and keeps its direction. With speed 3.5, a wanted (3, 9,
  // 4) has ground length 5 and becomes (2.1, 0, 2.8). While stopped, top is 0 and so is the
  // result.
  if (length > top) ground *= length > 0 ? top / length : 0;
  return link_.world->SetVelocity(link_.slot, ground);
}

void NavMeshAgent::ResetPath() {
  if (link_.world) link_.world->ResetDestination(link_.slot);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!Join() || !link_.world->Warp(link_.slot, position)) return false;
  // Takes the crowd's position rather than the requested one, since the agent was placed on the
  // mesh point found nearby.
  transform().SetPosition(ToVec(link_.world->Agent(link_.slot).npos));
  return true;
}

glm::vec3 NavMeshAgent::velocity() const {
  return link_.world ? ToVec(link_.world->Agent(link_.slot).vel) : glm::vec3(0);
}

glm::vec3 NavMeshAgent::destination() const {
  if (!link_.world) return transform().position();
  const dtCrowdAgent& agent = link_.world->Agent(link_.slot);
  // In velocity mode Detour keeps the wanted velocity in targetPos, so reading it as a place would
  // be wrong.
  const bool aiming = agent.targetState != DT_CROWDAGENT_TARGET_NONE &&
                      agent.targetState != DT_CROWDAGENT_TARGET_FAILED &&
                      agent.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
  return aiming ? ToVec(agent.targetPos) : ToVec(agent.npos);
}

float NavMeshAgent::remainingDistance() const {
  return link_.world ? link_.world->RemainingDistance(link_.slot) : 0;
}

bool NavMeshAgent::hasPath() const {
  // States in which the path is still requested or being searched for do not count as having one.
  return link_.world && link_.world->Agent(link_.slot).targetState == DT_CROWDAGENT_TARGET_VALID;
}

const dtCrowdAgent* NavMeshAgent::crowdAgent() const {
  return link_.world ? &link_.world->Agent(link_.slot) : nullptr;
}

}  // namespace vantle
