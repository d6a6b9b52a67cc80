#pragma once
// Maps the objects of an Instantiate source tree to their copies.

#include <cstdint>
#include <unordered_map>

#include "platform/objects/Ref.h"

namespace vantle {

class ObjectRemap {
 public:
  void Add(const Object& source, Object& copy) { copies_[Key(source.handle())] = &copy; }
  // The copy of `source`, or `source` itself when it lies outside the copied tree.
  template <typename T>
  Ref<T> Map(const Ref<T>& source) const {
    T* object = source.Get();
    if (!object) return source;
    auto found = copies_.find(Key(object->handle()));
    return found == copies_.end() ? source : Ref<T>(dynamic_cast<T*>(found->second));
  }

 private:
  static uint64_t Key(Handle handle) { return (uint64_t{handle.generation} << 32) | handle.index; }
  std::unordered_map<uint64_t, Object*> copies_;
};

}  // namespace vantle
