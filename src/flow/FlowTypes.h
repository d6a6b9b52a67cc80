#pragma once
// Registers the game flow's types.

namespace vantle {

void RegisterFlowTypes();

}  // namespace vantle
