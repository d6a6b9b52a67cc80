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
bool ArmyEmpty(const Player& leader) {
  return std::none_of(leader.soldiers.begin(), leader.soldiers.end(),
                      [](const Ref<Soldier>& soldier) { return !soldier.IsEmpty(); });
}

// On the ground plane: the height of the volume does not matter to a walking leader.
bool Inside(const BoxCollider& box, const glm::vec3& position) {
  const glm::vec3 local = box.transform().InverseTransformPoint(position) - box.center;
  return std::abs(local.x) <= box.size.x * 0.5f && std::abs(local.z) <= box.size.z * 0.5f;
}
}  // namespace

Building* GatherHint::BuildingReached(const Player& leader) {
  const AiManager* registry = AiManager::TryInstance();
  if (!registry) return nullptr;
  const glm::vec3 at = leader.transform().position();
  for (const Ref<Building>& entry : registry->buildings) {
    Building* building = entry.Get();
    if (!building || building->currentColor == leader.currentColor) continue;
    for (const BuildingTrigger* trigger : building->GetComponentsInChildren<BuildingTrigger>())
      if (const BoxCollider* box = trigger->GetComponent<BoxCollider>(); box && Inside(*box, at))
        return building;
  }
  return nullptr;
}

void GatherHint::OnUpdate() {
  const MyPlayer* leader = MyPlayer::instance.Get();
  Building* site = nullptr;
  if (leader && leader->isActiveAndEnabled() && ArmyEmpty(*leader) && VantleController::GameplayRunning())
    site = BuildingReached(*leader);
  const double now = Time::time();
  if (site != at_.Get()) {
    at_ = Ref<Building>(site);
    since_ = now;
    told_ = false;
  }
  if (!site || told_ || now - since_ < dwell) return;
  told_ = true;
  if (shown_ && now - lastShown_ < interval) return;
  shown_ = true;
  lastShown_ = now;
  for (BuildingHint* hint : site->GetComponentsInChildren<BuildingHint>()) hint->ShowNotice(text, showFor);
  Log::Info("Hint '{}' at {}", text, site->gameObject().name());
}

}  // namespace vantle
