#include "gameplay/BuildingTrigger.h"

#include "gameplay/Building.h"
#include "gameplay/Player.h"
#include "platform/Collider.h"

namespace vantle {

void BuildingTrigger::OnTriggerStay(Collider& other) {
  if (!other.CompareTag("Player")) return;
  Player* leader = other.GetComponent<Player>();
  Building* target = building.Get();
  if (!leader || !target) return;
  if (target->currentColor == leader->currentColor) target->CollectAll(*leader);
}

}  // namespace vantle
