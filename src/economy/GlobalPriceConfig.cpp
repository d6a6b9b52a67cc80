/*
 * Resolves price queries, turning a missing table or a missing product into an exception.
 */
#include "economy/GlobalPriceConfig.h"

namespace vantle {

int GlobalPriceConfigSO::Lookup(const std::map<ProductEnum, int>& table, ProductEnum key) {
  const auto found = table.find(key);
  // A missing product must not pass for a price of 0. Without TROPICAL_PUNCH the message starts
  // "Product 7".
  if (found == table.end())
    throw KeyNotFoundError("Product " + std::to_string(static_cast<int>(key)) +
                           " has no entry in the price table");
  return found->second;
}

const GlobalPriceConfigSO& GlobalPriceConfig::Table() const {
  if (!globalPriceConfigSo) throw MissingReferenceError("GlobalPriceConfig has no price table");
  return *globalPriceConfigSo;
}

}  // namespace vantle
