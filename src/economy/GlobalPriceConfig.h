/*
 * A query takes two steps: the component checks that it holds a table asset and forwards to it,
 * and the asset searches one of its two maps by product. Callers can reach the component through
 * the static instance.
 */
#pragma once
// The price table of the products (a configuration asset) and the scene component that holds
// it. A product missing from a table ends the lookup with KeyNotFoundError.

#include <map>
#include <memory>
#include <string>

#include "platform/content/Asset.h"
#include "platform/objects/Component.h"
#include "platform/objects/Errors.h"
#include "platform/objects/Ref.h"

namespace vantle {

// The number is what the KeyNotFoundError message prints, and it also sets the order of the map
// entries.
enum class ProductEnum : int32_t {
  LEMON_BOTTLE = 0,
  GRAPES_BOTTLE = 1,
  BANANA_BOTTLE = 2,
  BANANA_BREAD = 3,
  STRAWBERRY_BOTTLE = 4,
  STRAWBERRY_JAM = 5,
  COCONUT_BOTTLE = 6,
  TROPICAL_PUNCH = 7,
};

class GlobalPriceConfigSO : public Asset {
 public:
  template <typename V>
  void Fields(V& v) {
    v("price", price);
    v("fruitRequirement", fruitRequirement);
  }

  int GetPrice(ProductEnum key) const { return Lookup(price, key); }
  int GetFruitRequirement(ProductEnum key) const { return Lookup(fruitRequirement, key); }

  std::map<ProductEnum, int> price;
  std::map<ProductEnum, int> fruitRequirement;

 private:
  // Shared by both getters, so a product needs an entry in each map that is queried for it.
  static int Lookup(const std::map<ProductEnum, int>& table, ProductEnum key);
};

class GlobalPriceConfig : public Component {
 public:
  template <typename V>
  void Fields(V& v) {
    v("globalPriceConfigSo", globalPriceConfigSo);
  }

  // Each creation overwrites the shared reference, so the component created last is the one found
  // through it.
  void OnCreate() override { instance = Ref<GlobalPriceConfig>(this); }

  int GetPrice(ProductEnum key) const { return Table().GetPrice(key); }
  int GetFruitRequirement(ProductEnum key) const { return Table().GetFruitRequirement(key); }

  static inline Ref<GlobalPriceConfig> instance;
  std::shared_ptr<GlobalPriceConfigSO> globalPriceConfigSo;

 private:
  // Throws MissingReferenceError while globalPriceConfigSo is empty; both getters pass through
  // here before touching the table.
  const GlobalPriceConfigSO& Table() const;
};

}  // namespace vantle
