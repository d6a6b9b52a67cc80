#pragma once
// SceneSingleton<T>: the find-only lookup of a scene's one T. Nothing registers itself: an
// instance becomes known through a lookup, which searches the loaded scenes whenever the
// remembered one is gone. Callers need the instance, so finding none throws
// MissingInstanceError and the calling operation ends there, logged by the engine.

#include "platform/objects/Engine.h"

namespace vantle {

template <typename T>
class SceneSingleton : public Component {
 public:
  static T& Instance() {
    if (T* found = TryInstance()) return *found;
    throw MissingInstanceError("There is no " + TypeRegistry::NameOf(typeid(T)) + " in the loaded scenes");
  }
  // The same lookup, nullptr when there is none.
  static T* TryInstance() {
    if (T* live = instance.Get()) return live;
    instance = FindFirst<T>();
    return instance.Get();
  }

 protected:
  static inline Ref<T> instance;
};

}  // namespace vantle
