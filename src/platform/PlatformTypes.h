#pragma once
// Registers the engine's own types (enumerations and assets that files name).

namespace vantle {

void RegisterPlatformTypes();

}  // namespace vantle
