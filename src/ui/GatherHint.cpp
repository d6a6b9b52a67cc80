/*
 * Times how long a leader with an empty army stays in one building's trigger and passes the text
 * to that building's hints. OnUpdate asks Reached for the building while play runs; a different
 * answer, null included, begins a new stay. A stay that lasts `dwell` gets one turn, which the
 * interval since the last showing may silence. Reached keeps triggers in sites_ between frames,
 * while BuildingReached makes the same search without stored state.
 */
#include "ui/GatherHint.h"

#include <algorithm>
#include <cmath>

#include "flow/VantleController.h"
#include "gameplay/AiManager.h"
#include "gameplay/Building.h"
#include "gameplay/BuildingTrigger.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/physics/Collider.h"
#include "ui/BuildingHint.h"

namespace vantle {

namespace {
// Empty references do not count as soldiers, so a list holding nothing else is still an empty
// army.
bool ArmyEmpty(const Player& leader) {
  return std::none_of(leader.soldiers.begin(), leader.soldiers.end(),
                      [](const Ref<Soldier>& soldier) { return !soldier.IsEmpty(); });
}

// On the ground plane: the height of the volume does not matter to a walking leader.
bool Inside(const BoxCollider& box, const glm::vec3& position) {
  // The test runs in the box's local space, edges included: with center.x 1 and size.x 4, local x
  // from -1 to 3 is inside.
  const glm::vec3 local = box.transform().InverseTransformPoint(position) - box.center;
  return std::abs(local.x) <= box.size.x * 0.5f && std::abs(local.z) <= box.size.z * 0.5f;
}

bool InsideAny(const std::vector<BuildingTrigger*>& triggers, const glm::vec3& position) {
  return std::any_of(triggers.begin(), triggers.end(), [&](const BuildingTrigger* trigger) {
    const BoxCollider* box = trigger->GetComponent<BoxCollider>();
    return box && Inside(*box, position);
  });
}
}  // namespace

Building* GatherHint::BuildingReached(const Player& leader) {
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return nullptr;
  const glm::vec3 at = leader.transform().position();
  for (const Ref<Building>& entry : registry->buildings) {
    Building* building = entry.Get();
    if (building && building->currentColor != leader.currentColor &&
        InsideAny(building->GetComponentsInChildren<BuildingTrigger>(), at))
      return building;
  }
  return nullptr;
}

// As BuildingReached, from the triggers each building was found with: they come with the
// building and never leave it, while walking every building's objects each frame cost a
// fiftieth of a frame of play. Those not shown now are passed over, as the walk would.
Building* GatherHint::Reached(const Player& leader) {
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return nullptr;
  const glm::vec3 at = leader.transform().position();
  sites_.resize(registry->buildings.size());
  for (size_t i = 0; i < sites_.size(); ++i) {
    Building* building = registry->buildings[i].Get();
    Site& site = sites_[i];
    // Slots pair with the registry by index. When its list shifts, each slot that now faces
    // another building drops its triggers and collects them anew.
    if (site.building.Get() != building) {
      site.building = Ref<Building>(building);
      site.triggers.clear();
      if (building)
        for (BuildingTrigger* trigger : building->GetComponentsInChildren<BuildingTrigger>(true))
          site.triggers.emplace_back(*trigger);
    }
    if (!building || building->currentColor == leader.currentColor) continue;
    live_.clear();
    for (const Ref<BuildingTrigger>& entry : site.triggers)
      if (BuildingTrigger* trigger = entry.Get(); trigger && trigger->gameObject().activeInHierarchy())
        live_.push_back(trigger);
    if (InsideAny(live_, at)) return building;
  }
  return nullptr;
}

void GatherHint::OnUpdate() {
  const MyPlayer* leader = MyPlayer::instance.Get();
  Building* site = nullptr;
  if (leader && leader->isActiveAndEnabled() && ArmyEmpty(*leader) && VantleController::GameplayRunning())
    site = Reached(*leader);
  const double now = Time::time();
  // Gaining a soldier or leaving play makes site null, so the dwell starts from zero afterwards.
  if (site != at_.Get()) {
    at_ = Ref<Building>(site);
    since_ = now;
    told_ = false;
  }
  if (!site || told_ || now - since_ < dwell) return;
  // Set before the interval check, so a silenced stay is not shown late: with an interval of 10
  // and a showing at 20, a stay told at 25 stays silent even past 30.
  told_ = true;
  // Without shown_, the initial lastShown_ of 0 would silence a first hint due before `interval`
  // seconds of game time.
  if (shown_ && now - lastShown_ < interval) return;
  shown_ = true;
  lastShown_ = now;
  for (BuildingHint* hint : site->GetComponentsInChildren<BuildingHint>()) hint->ShowNotice(text, showFor);
  Log::Info("Hint '{}' at {}", text, site->gameObject().name());
}

}  // namespace vantle
