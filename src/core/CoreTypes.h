#pragma once
// Registers the foundation's types: team colours, configuration assets, DataManager.

namespace vantle {

void RegisterCoreTypes();

}  // namespace vantle
