#pragma once
// Registers the army: soldiers, leaders, buildings, the registry and the camera that follows
// the human leader (calling it again changes nothing).

namespace vantle {

void RegisterGameplayTypes();

}  // namespace vantle
