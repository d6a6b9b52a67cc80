#pragma once
// Registers the carrying mechanic: bricks, the backpack, the house and their trigger volumes
// (calling it again changes nothing).

namespace vantle {

void RegisterCarryingTypes();

}  // namespace vantle
