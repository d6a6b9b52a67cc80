#include "gameplay/BuildingTrigger.h"

#include "gameplay/Building.h"
#include "gameplay/Player.h"
#include "platform/physics/Collider.h"

namespace vantle {

// A beaten leader (its component switched off) stands where it lost for the rest of the
// level; it must not hold back the production of a building it happens to stand in.
void BuildingTrigger::OnTriggerStay(Collider& other) {
  if (!other.CompareTag("Player")) return;
  Player* leader = other.GetComponent<Player>();
  Building* target = building.Get();
  if (!leader || !target || !leader->isActiveAndEnabled()) return;
  if (target->currentColor == Colors::NEUTRAL)
    leader->TryToConquerBuilding(*target);
  else if (target->currentColor == leader->currentColor)
    target->CollectAll(*leader);
  else
    leader->TryToConquerFight(*target);
}

}  // namespace vantle
