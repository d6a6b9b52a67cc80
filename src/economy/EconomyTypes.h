#pragma once
// Registers the economy's types: the wallet, the coin counter and the coin fly effect.

namespace vantle {

void RegisterEconomyTypes();

}  // namespace vantle
