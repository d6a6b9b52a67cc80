#pragma once
// Registers the army: soldiers, leaders, buildings and the registry (calling it again
// changes nothing).

namespace vantle {

void RegisterGameplayTypes();

}  // namespace vantle
