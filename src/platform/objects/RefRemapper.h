#pragma once
// RefRemapper: a field visitor that points the Refs of a copied component at the copies of
// the objects they named in the source tree (Instantiate).

#include "platform/objects/Binding.h"
#include "platform/objects/FieldTraits.h"
#include "platform/objects/ObjectRemap.h"

namespace vantle {

class RefRemapper {
 public:
  explicit RefRemapper(const ObjectRemap& remap) : remap_(remap) {}

  template <typename T>
  void operator()(const char*, T& value) {
    Visit(value);
  }

 private:
  template <typename T>
  void Visit(T& value) {
    if constexpr (traits::IsRef<T>::value) {
      value = remap_.Map(value);
    } else if constexpr (traits::IsVector<T>::value) {
      if constexpr (!std::is_same_v<typename T::value_type, bool>)
        for (auto& item : value) Visit(item);
    } else if constexpr (traits::IsMap<T>::value) {
      for (auto& [key, item] : value) Visit(item);
    } else if constexpr (std::is_same_v<T, Binding>) {
      value.target = remap_.Map(value.target);
    } else if constexpr (requires(T & t, RefRemapper & r) { t.Fields(r); }) {
      value.Fields(*this);
    }
  }

  const ObjectRemap& remap_;
};

}  // namespace vantle
