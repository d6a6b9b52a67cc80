/*
 * Ties the carrying components to their registered names, sets bounds for some numeric fields, and
 * registers House::IncreaseIndex as an operation.
 */
#include "carrying/CarryingTypes.h"

#include "carrying/Backpack.h"
#include "carrying/Brick.h"
#include "carrying/House.h"
#include "carrying/HouseTrigger.h"
#include "carrying/ItemTrigger.h"
#include "platform/content/Registration.h"

namespace vantle {

void RegisterCarryingTypes() {
  Register<Brick>("Brick");
  Register<Backpack>("Backpack").Range("heightOffset", 0, 10).Range("capacity", 0, 1000);
  Register<House>("House").Operation("IncreaseIndex", &House::IncreaseIndex);
  Register<ItemTrigger>("ItemTrigger");
  // These bounds repeat the [0, 10] noted at HouseTrigger::interval, so change both together.
  Register<HouseTrigger>("HouseTrigger").Range("interval", 0, 10);
}

}  // namespace vantle
