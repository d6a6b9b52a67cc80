#include "carrying/HouseTrigger.h"

#include <algorithm>

#include "carrying/Backpack.h"
#include "carrying/House.h"
#include "carrying/ItemTrigger.h"
#include "gameplay/MyPlayer.h"
#include "platform/objects/Clock.h"
#include "platform/physics/Collider.h"

namespace vantle {

namespace {

// A wait this close to its end is over: an interval that is a whole number of physics steps
// is kept exactly despite rounding.
constexpr float kDue = 1e-5f;

// The player's leader, when it is the one standing in the volume and has not been beaten.
MyPlayer* LeaderOf(Collider& other) {
  if (!other.CompareTag("Player")) return nullptr;
  MyPlayer* leader = other.GetComponent<MyPlayer>();
  return leader && leader->isActiveAndEnabled() ? leader : nullptr;
}

}  // namespace

void HouseTrigger::OnTriggerEnter(Collider& other) {
  if (LeaderOf(other)) wait_ = 0;
}

// Each physics step stands for `deltaTime` (the fixed step) of game time.
void HouseTrigger::OnTriggerStay(Collider& other) {
  MyPlayer* leader = LeaderOf(other);
  if (!leader) return;
  wait_ = std::max(wait_ - Time::deltaTime(), 0.0f);
  if (wait_ > kDue) return;
  House* target = house.Get();
  Backpack* backpack = BackpackOf(*leader);
  if (target && backpack && backpack->TransferBrickToHouse(*target, nullptr)) wait_ = interval;
}

}  // namespace vantle
